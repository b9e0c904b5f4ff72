/*
 * Converts between UTF-8 and GBK through ICU, and searches, counts, replaces and splits GBK byte
 * strings without starting a match inside a two-byte character. Each conversion clones a shared
 * GBK converter, opens a fresh UTF-8 one and runs both through convert. charLength decides where
 * characters start. find builds on charLength, and count, replaceAll and split walk the text by
 * repeated find calls that resume just past each match.
 */
#include "text/Gbk.h"

#include <unicode/ucnv.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace corvanta::text {
namespace {

struct ConverterDeleter {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

// One GBK converter for the process, opened once; ucnv_convertEx-style use
// needs a private clone per call because a UConverter keeps state.
UConverter* openGbk() {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* c = ucnv_open("GBK", &status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no GBK converter");
  // Unmappable characters become '?', never an error.
  ucnv_setSubstChars(c, "?", 1, &status);
  return c;
}

// The prototype is opened once, on the first call, as a function-local static, and the mutex
// serialises cloning it. Each caller gets its own clone, so no two calls share converter state.
std::unique_ptr<UConverter, ConverterDeleter> gbkConverter() {
  static UConverter* prototype = openGbk();
  static std::mutex m;
  std::lock_guard lock(m);
  UErrorCode status = U_ZERO_ERROR;
  return std::unique_ptr<UConverter, ConverterDeleter>(ucnv_clone(prototype, &status));
}

std::unique_ptr<UConverter, ConverterDeleter> utf8Converter() {
  UErrorCode status = U_ZERO_ERROR;
  return std::unique_ptr<UConverter, ConverterDeleter>(ucnv_open("UTF-8", &status));
}

// The output starts at twice the input size plus 16 bytes. On U_BUFFER_OVERFLOW_ERROR the buffer
// doubles and the whole conversion runs again from the start, because both converters are reset on
// every pass. Any other status returns the bytes written so far.
std::string convert(UConverter* to, UConverter* from, std::string_view in) {
  std::string out;
  out.resize(in.size() * 2 + 16);
  UErrorCode status = U_ZERO_ERROR;
  for (;;) {
    status = U_ZERO_ERROR;
    char* target = out.data();
    const char* source = in.data();
    ucnv_reset(to);
    ucnv_reset(from);
    ucnv_convertEx(to, from, &target, out.data() + out.size(), &source, in.data() + in.size(), nullptr, nullptr,
                   nullptr, nullptr, true, true, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(out.size() * 2);
      continue;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
  }
}

}  // namespace

std::string gbk(std::string_view utf8Text) {
  auto g = gbkConverter();
  auto u = utf8Converter();
  return convert(g.get(), u.get(), utf8Text);
}

std::string utf8(std::string_view gbkBytes) {
  gbkBytes = cutAtZero(gbkBytes);
  auto g = gbkConverter();
  auto u = utf8Converter();
  return convert(u.get(), g.get(), gbkBytes);
}

// In "\x81\x40", position 0 gives 2. A lead byte at the very end gives 1, so callers never read
// past the string.
std::size_t charLength(std::string_view s, std::size_t pos) {
  return (isLeadByte(s[pos]) && pos + 1 < s.size()) ? 2 : 1;
}

// The search steps by whole characters, so in "\x81\x40" (丂) a search for "@" checks only position
// 0 and finds nothing. An empty needle matches at `from` itself.
std::size_t find(std::string_view hay, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  const char first = needle.front();
  std::size_t pos = from;
  while (pos + needle.size() <= hay.size()) {
    if (hay[pos] == first && hay.compare(pos, needle.size(), needle) == 0) return pos;
    pos += charLength(hay, pos);
  }
  return std::string_view::npos;
}

bool contains(std::string_view hay, std::string_view needle) { return find(hay, needle) != std::string_view::npos; }

// Each search resumes after the previous match, so "aaa" holds "aa" once. An empty needle counts
// zero rather than matching at every position.
std::size_t count(std::string_view hay, std::string_view needle) {
  if (needle.empty()) return 0;
  std::size_t n = 0;
  for (std::size_t pos = find(hay, needle); pos != std::string_view::npos; pos = find(hay, needle, pos + needle.size()))
    ++n;
  return n;
}

std::string replaceAll(std::string_view hay, std::string_view needle, std::string_view with) {
  if (needle.empty()) return std::string(hay);
  std::string out;
  out.reserve(hay.size());
  std::size_t last = 0;
  for (std::size_t pos = find(hay, needle); pos != std::string_view::npos;
       pos = find(hay, needle, pos + needle.size())) {
    out.append(hay.substr(last, pos - last));
    out.append(with);
    last = pos + needle.size();
  }
  out.append(hay.substr(last));
  return out;
}

// n separators give n+1 parts, so a leading or trailing separator yields an empty part, and an
// empty string yields one empty part.
std::vector<std::string> split(std::string_view s, std::string_view separator) {
  std::vector<std::string> parts;
  if (separator.empty()) {
    parts.emplace_back(s);
    return parts;
  }
  std::size_t last = 0;
  for (std::size_t pos = find(s, separator); pos != std::string_view::npos;
       pos = find(s, separator, pos + separator.size())) {
    parts.emplace_back(s.substr(last, pos - last));
    last = pos + separator.size();
  }
  parts.emplace_back(s.substr(last));
  return parts;
}

std::string_view cutAtZero(std::string_view s) {
  const auto z = s.find('\0');
  return z == std::string_view::npos ? s : s.substr(0, z);
}

// Only the last two decimal digits are kept: 7 gives "07" and 123 gives "23".
std::string twoDigits(int n) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + (n / 10) % 10);
  s[1] = static_cast<char>('0' + n % 10);
  return s;
}

// Each digit d becomes the two bytes A3 B0+d, and a minus sign becomes A3 AD. For example, 12
// gives A3 B1 A3 B2.
std::string fullWidthNumber(long long n) {
  // "０" is A3 B0 in GBK; the other digits follow it.
  const std::string ascii = std::to_string(n);
  std::string out;
  for (char c : ascii) {
    if (c == '-') {
      out += "\xA3\xAD";
      continue;
    }
    out += '\xA3';
    out += static_cast<char>(0xB0 + (c - '0'));
  }
  return out;
}

std::string fullWidthDigitsToAscii(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Because the walk goes by charLength, an A3 that is the second byte of another character is
  // never taken as the start of a digit.
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = charLength(s, i);
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (len == 2 && b0 == 0xA3) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      if (b1 >= 0xB0 && b1 <= 0xB9) {
        out += static_cast<char>('0' + (b1 - 0xB0));
        i += 2;
        continue;
      }
    }
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

// CR LF goes only between lines, never after the last one, and an empty list gives an empty
// string.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    out += lines[i];
  }
  return out;
}

}  // namespace corvanta::text
