// The memo's encoding: every character survives a round trip, and GBK bytes
// read as the GBK reader reads them.
#include <gtest/gtest.h>

#include <string>

#include "text/Gb18030.h"
#include "text/Gbk.h"

namespace corvanta::text {
namespace {

TEST(Gb18030, EveryCharacterSurvivesWhereGbkLosesIt) {
  const std::string samples[] = {"😀", "₩", "€", "ḿ", "한국어", "\u00e9\u00e8", "\U00020087", "\uE7C7",
                                 "龙龍 01 ０１\r\n最后一行", std::string("a\x7f" "b")};
  for (const auto& s : samples) {
    const std::string bytes = gb18030(s);
    EXPECT_EQ(utf8FromGb18030(bytes), s) << s;
  }
  // GBK turns these into "?"; GB18030 keeps them.
  for (const char* s : {"😀", "₩"}) {
    EXPECT_EQ(gbk(s), "?") << s;
    EXPECT_NE(gb18030(s).find_first_not_of('?'), std::string::npos) << s;
  }
  EXPECT_EQ(gb18030("😀"), "\x94\x39\xFC\x36");
}

// Every two-byte GBK code and the single bytes 0x80 and 0xFF read as the GBK
// reader reads them; the codes GBK leaves to private-use points are the
// exception: GB18030 gives them their real characters (A2E3 "€", A8BC "ḿ").
TEST(Gb18030, GbkBytesReadAsBefore) {
  int differing = 0;
  for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
    for (int b2 = 0x40; b2 <= 0xFE; ++b2) {
      if (b2 == 0x7F) continue;
      const std::string code{static_cast<char>(b1), static_cast<char>(b2)};
      const std::string before = utf8(code), now = utf8FromGb18030(code);
      if (before == now) continue;
      ++differing;
      // UTF-8 of U+E000..U+F8FF starts with EE or EF 80..A3.
      const auto lead = static_cast<unsigned char>(before[0]);
      EXPECT_TRUE(lead == 0xEE || (lead == 0xEF && static_cast<unsigned char>(before[1]) < 0xA4))
          << std::hex << b1 << b2 << " GBK reads " << before << ", now " << now;
    }
  }
  EXPECT_LT(differing, 100);
  EXPECT_EQ(utf8FromGb18030("\xA2\xE3"), "€");
  struct Case { std::string bytes; std::string text; };
  const Case cases[] = {{"\x80" "12 34", "€12 34"},
                        {"a\xFF" "b", utf8("a\xFF" "b")},
                        {"\xC1\xFA\x80\xC1\xFA", "龙€龙"},
                        {"\xB0\x80", utf8("\xB0\x80")},  // 0x80 as a second byte stays in its pair
                        {std::string("ab\0cd", 5), "ab"}};
  for (const auto& c : cases) EXPECT_EQ(utf8FromGb18030(c.bytes), c.text);
}

}  // namespace
}  // namespace corvanta::text
