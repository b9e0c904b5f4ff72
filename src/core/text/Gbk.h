#pragma once
// GBK text helpers. Inside the core every text is a std::string of GBK bytes:
// a byte from 0x81 to 0xFE starts a two-byte character, and every search, count,
// replacement and split here steps over such a character as a whole, so a match
// never begins in the middle of one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::text {

// UTF-8 -> GBK. Characters GBK cannot hold become '?'.
std::string gbk(std::string_view utf8);
// GBK -> UTF-8. Reading stops at the first zero byte, as reading bytes as text does.
std::string utf8(std::string_view gbkBytes);

// GBK's lead bytes are 0x81..0xFE. The single bytes 0x80 (the euro sign in the
// code page) and 0xFF are characters of their own and take no second byte.
inline bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
inline bool isLeadByte(char c) { return isLeadByte(static_cast<unsigned char>(c)); }

// Byte length of the character starting at pos (1 or 2; 1 at the last byte).
std::size_t charLength(std::string_view s, std::size_t pos);

// First match of needle at or after `from` that starts on a character boundary.
// `from` must itself be a character boundary.
std::size_t find(std::string_view hay, std::string_view needle, std::size_t from = 0);
bool contains(std::string_view hay, std::string_view needle);
// Non-overlapping matches, left to right.
std::size_t count(std::string_view hay, std::string_view needle);
std::string replaceAll(std::string_view hay, std::string_view needle, std::string_view with);
std::vector<std::string> split(std::string_view s, std::string_view separator);

// The text up to its first zero byte: reading bytes as text stops there.
std::string_view cutAtZero(std::string_view s);

// "01".."49": two ASCII digits with a leading zero.
std::string twoDigits(int n);
// Full-width digits "０".."９" for a non-negative decimal number (GBK).
std::string fullWidthNumber(long long n);
// Replaces full-width digits "０".."９" by ASCII digits, stepping over characters.
std::string fullWidthDigitsToAscii(std::string_view gbkText);

// CR LF joined lines.
std::string joinLines(const std::vector<std::string>& lines);

}  // namespace corvanta::text
