#pragma once
// Character conversions the statistics counter applies to its working text.
// Both take and give GBK bytes and step over the text character by character.
#include <string>
#include <string_view>

namespace corvanta::stats {

// Every traditional Chinese character that has a simplified form within GBK is
// replaced by it (龍 -> 龙, 馬 -> 马, 單 -> 单); all other bytes stay. The
// length of the text never changes: a character whose simplified form GBK
// cannot hold as one two-byte character is kept as it is.
std::string toSimplified(std::string_view gbkText);
// The same, in place.
void simplifyInPlace(std::string& gbkText);

// The full-width forms of the ASCII characters (A3A1..A3FE) become the ASCII
// characters 0x21..0x7E, the ideographic space (A1A1) a space, the full-width
// tilde (A1AB) "~" and the two star signs (A1EE, A1EF) "*". Returns whether
// anything changed.
bool fullWidthToAsciiInPlace(std::string& gbkText);
// Whether the text holds a character that the full-width conversion changes.
bool hasFullWidthForms(std::string_view gbkText);
std::string fullWidthToAscii(std::string_view gbkText);

}  // namespace corvanta::stats
