// The memo's encoding: every character survives a round trip, and GBK bytes
// read as the GBK reader reads them.
#include <gtest/gtest.h>

#include <random>

#include <string>

#include "text/Gb18030.h"
#include "text/Gbk.h"

namespace corvanta::text {
namespace {

TEST(Gb18030, EveryCharacterSurvivesWhereGbkLosesIt) {
  const std::string samples[] = {"😀",
                                 "₩",
                                 "€",
                                 "ḿ",
                                 "한국어",
                                 "\u00e9\u00e8",
                                 "\U00020087",
                                 "\uE7C7",
                                 "龙龍 01 ０１\r\n最后一行",
                                 std::string("a\x7f"
                                             "b")};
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
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {{"\x80"
                         "12 34",
                         "€12 34"},
                        {"a\xFF"
                         "b",
                         utf8("a\xFF"
                              "b")},
                        {"\xC1\xFA\x80\xC1\xFA", "龙€龙"},
                        {"\xB0\x80", utf8("\xB0\x80")},  // 0x80 as a second byte stays in its pair
                        {std::string("ab\0cd", 5), "ab"}};
  for (const auto& c : cases) EXPECT_EQ(utf8FromGb18030(c.bytes), c.text);
}

// The memo's bytes come back exactly through its text, whatever they are:
// characters, zero and Ctrl-Z bytes, and bytes that are no GB18030
// character (which read as escapes, never as a character a file could hold).
TEST(Gb18030, MemoBytesRoundTripExactly) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {std::string("a\0b\x1a"
                   "c",
                   5),
       std::u16string(u"a\0b\x1a"
                      "c",
                      5)},
      {"\xC1\xFA\x81\x20\xC1\xFA", u"龙\xDC81 龙"},       // a lead byte without its second
      {"x\xFE", u"x\xDCFE"},                              // cut off at the end
      {"\x84\x31\xA5\x30", u"\xDC84\xDC31\xDCA5\xDC30"},  // a four-byte code beyond the table
      {"\x94\x39\xFC\x36", u"😀"},
      {"\x84\x31\xA4\x37", u"\xFFFD"},  // a real replacement character
      {"\x84\x31\x95\x33"
       "a",
       u"\xFEFF"
       "a"},  // a byte-order mark is a character like any other
  };
  for (const Case& c : cases) {
    const std::u16string text = memoTextFromBytes(c.bytes);
    EXPECT_EQ(text, c.text) << c.bytes;
    EXPECT_EQ(memoBytesFromText(text), c.bytes) << c.bytes;
  }
  // Any bytes at all (but the single-byte "€" and 0xFF of GBK, read as
  // characters): random runs, biased towards lead bytes and digits so that
  // cut and broken multi-byte codes are frequent.
  std::mt19937 rng(20180216);
  const std::string alphabet =
      std::string("\x81\x82\x84\x90\xA1\xB0\xC1\xE3\xFE\x30\x31\x39\x40\x7E\x7F\x20\x0D\x0A\x00\x1A", 20) +
      "\xA4\xA5\x95\xFA\xFC\x36";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i) {
      const unsigned r = rng();
      bytes += r % 4 == 0 ? static_cast<char>(0x81 + (r >> 8) % 0x7E) : alphabet[(r >> 8) % alphabet.size()];
    }
    ASSERT_EQ(memoBytesFromText(memoTextFromBytes(bytes)), bytes) << ::testing::PrintToString(bytes);
  }
  // GBK's single bytes read as GBK reads them, as before.
  EXPECT_EQ(memoTextFromBytes("\x80"
                              "1"),
            u"€1");
  // A stray surrogate that is no escape writes as the replacement character.
  EXPECT_EQ(memoBytesFromText(u"a\xD800"
                              "b"),
            "a\x84\x31\xA4\x37"
            "b");
}

}  // namespace
}  // namespace corvanta::text
