#pragma once
// GB18030, the encoding of the memo file. It extends GBK so that every
// character can be stored (emoji, ₩, ...): ASCII is one byte, GBK's
// characters keep their two bytes, everything else takes four.
#include <string>
#include <string_view>

namespace corvanta::text {

// UTF-8 -> GB18030; nothing is replaced.
std::string gb18030(std::string_view utf8Text);
// GB18030 (or GBK) -> UTF-8. The single bytes 0x80 and 0xFF, which GBK
// writers use for "€" and a private-use character, read as GBK reads them,
// so a file written as GBK reads as before. Reading stops at the first zero byte.
std::string utf8FromGb18030(std::string_view bytes);

// The memo file's bytes as UTF-16 text and back. GB18030 characters read as
// themselves, zero bytes included. A byte that is not part of a GB18030
// character reads as the lone low surrogate U+DC00 + byte, which no
// character reads as and which writes back as that byte; the one exception
// are the single bytes 0x80 and 0xFF, which read as GBK reads them ("€" and
// a private-use character) and write back in their GB18030 form. So for
// every byte string b without such a single 0x80 or 0xFF,
// memoBytesFromText(memoTextFromBytes(b)) == b. A lone surrogate of any
// other value writes as GB18030's replacement character.
std::u16string memoTextFromBytes(std::string_view bytes);
std::string memoBytesFromText(std::u16string_view text);
inline constexpr char16_t kByteEscapeBase = 0xDC00;

}  // namespace corvanta::text
