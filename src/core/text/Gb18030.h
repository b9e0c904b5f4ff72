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

}  // namespace corvanta::text
