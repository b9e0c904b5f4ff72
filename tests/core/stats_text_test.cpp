// The statistics counter's text steps: the bracket filter, traditional to
// simplified, full-width to ASCII.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "stats/BracketFilter.h"
#include "stats/TextForms.h"
#include "stats/tablegen/IcuSimplified.h"
#include "stats_reference.h"
#include "support/StatsInputs.h"
#include "text/Gbk.h"

namespace {

using corvanta::stats::filterBrackets;
using corvanta::testing::referenceBracketFilter;
using corvanta::text::gbk;
using corvanta::text::utf8;

std::string filtered(const std::string& utf8Text) { return utf8(filterBrackets(gbk(utf8Text))); }

TEST(BracketFilter, Examples) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"(2018001期)01", "01"},
      {"(a(b)c)", "c)"},
      {"(a) x (a) y", " x  y"},
      {"(unpaired 01", "(unpaired 01"},
      {"01) 02", "01) 02"},
      {"1) 01 (02)", "1) 01 "},  // a closing bracket before every opening one is skipped
      {"【综合统计】(总次数:３次)\r\n〖０１次〗02  (共１码)", "\r\n02  "},
      {"x(a)(a)b)", "xb)"},  // both spans go in one pass
      {"(a)x((a)a)", "x"},   // the join makes the span again; the next round takes it
      {"x((a)a)", "xa)"},
      {"€(a)b€(a)", "€b€"},  // 0x80 is a character of its own, never a lead byte
      {"（全角）［方］｛花｝「引」『书』《名》〈角〉〔龟〕", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(filtered(in), out) << in;
}

TEST(BracketFilter, NeverMatchesInsideATwoByteCharacter) {
  // 0x5D (']') is the second byte of the character 0x81 0x5D.
  const std::string text = std::string("[a\x81]b]c");
  EXPECT_EQ(filterBrackets(text), "c");
  EXPECT_EQ(referenceBracketFilter(text), "c");
}

TEST(BracketFilter, MatchesTheStepByStepFilterOnGeneratedTexts) {
  // Few distinct characters, so spans repeat, nest, join and reappear.
  const std::vector<std::string> alphabet = {"(",       ")",       "(",       ")", "a", "b",    " ",      gbk("【"),
                                             gbk("】"), gbk("〖"), gbk("〗"), "[", "]", "\x81", gbk("期")};
  std::mt19937 rng(49);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    const int len = static_cast<int>(rng() % (i < 15000 ? 24 : 120));
    for (int k = 0; k < len; ++k) s += alphabet[pick(rng)];
    ASSERT_EQ(filterBrackets(s), referenceBracketFilter(s)) << s;
  }
}

TEST(BracketFilter, MatchesTheStepByStepFilterOnEveryInputKind) {
  for (const auto& kind : corvanta::testing::statsInputKinds())
    for (std::size_t bytes : {40, 300, 1500, 6000}) {
      const std::string input = corvanta::testing::makeStatsInput(kind.kind, bytes) + "\r\n\r\n";
      ASSERT_EQ(filterBrackets(input), referenceBracketFilter(input)) << kind.name << " " << bytes << " bytes";
    }
}

TEST(BracketFilter, MatchesTheStepByStepFilterOnBracketHeavyTexts) {
  // Mostly opening brackets: cells are cut inside, their remainders pile up
  // and are matched again by later spans.
  for (const std::string alphabet : {"((()a", "(()ab", "((()))x"}) {
    std::mt19937 rng(static_cast<unsigned>(alphabet.size()));
    for (int i = 0; i < 6000; ++i) {
      std::string s;
      for (int k = static_cast<int>(rng() % 40); k > 0; --k) s += alphabet[rng() % alphabet.size()];
      ASSERT_EQ(filterBrackets(s), referenceBracketFilter(s)) << s;
    }
  }
}

TEST(BracketFilter, MatchesTheStepByStepFilterOnLongLeftoverRuns) {
  // Runs of opening brackets with text between them, cut off from their cells
  // and matched later from the right: long enough that W's hashes before its
  // brackets are made from marks several brackets back. Each piece is drawn
  // from a short list so that spans repeat.
  const std::vector<std::string> pieces = {"(", "(", "(", ")", "a", "bcdefgh", "ijklmnopqrstu", "(a)", "((", "x)"};
  std::mt19937 rng(26);
  for (int i = 0; i < 4000; ++i) {
    std::string s;
    for (int k = static_cast<int>(rng() % 120); k > 0; --k) s += pieces[rng() % pieces.size()];
    ASSERT_EQ(filterBrackets(s), referenceBracketFilter(s)) << s;
  }
  // A long run whose leftover is then closed bracket by bracket, from the right.
  for (const std::string between : {"", "a", "abcdefghijklmnopq"}) {
    std::string s = "(0)";
    for (int k = 0; k < 200; ++k) s += "(" + between;
    for (int k = 0; k < 150; ++k) s += (k % 3 ? "0)" : "1)");
    ASSERT_EQ(filterBrackets(s), referenceBracketFilter(s)) << s;
  }
}

TEST(BracketFilter, LaddersOfNestsTakeTheSameSpanAgainAtEveryDepth) {
  // "()(())((()))...": "()" is taken again once per depth; a later cell asks
  // for the first time it was taken after some step, anywhere in that list.
  for (const auto& [open, close, inside] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"(", ")", ""}, {gbk("【"), gbk("】"), ""}, {"(", ")", "x"}, {"(", ")", "(x)"}, {"[", "]", "[]"}}) {
    std::string s;
    for (int depth = 1; depth <= 60; ++depth) {
      for (int d = 0; d < depth; ++d) s += open;
      s += inside;
      for (int d = 0; d < depth; ++d) s += close;
      if (depth % 7 == 0) s += inside;  // a few ladders broken by a stray inner text
    }
    ASSERT_EQ(filterBrackets(s), referenceBracketFilter(s)) << utf8(s);
    ASSERT_EQ(filterBrackets(s + s), referenceBracketFilter(s + s)) << utf8(s);
  }
}

TEST(BracketFilter, SpansMadeAgainByJoinsAcrossSeveralCells) {
  // Remainders of cut cells whose brackets are matched later, by spans taken
  // after the cut, including brackets that are not the last one left over.
  const std::vector<const char*> cases = {
      "(p)(b(p)(m)(a(b(p)(m)", ")a()((())((())", "()(((((a((()))", "()((ab((()))a",  "b()(b(())(bbbb",
      "()ab(()(())a(",         "a)()(()((())",   "()((())(abb((",  "(a)()bb((a(a))", ")()(a()(())(",
  };
  for (const char* c : cases) EXPECT_EQ(filterBrackets(c), referenceBracketFilter(c)) << c;
}

TEST(TextForms, TraditionalBecomesSimplifiedKeepingTheLength) {
  const std::string trad = gbk("龍馬雞豬紅綠藍頭單雙餘 and 01");
  const std::string simp = corvanta::stats::toSimplified(trad);
  EXPECT_EQ(utf8(simp), "龙马鸡猪红绿蓝头单双余 and 01");
  EXPECT_EQ(simp.size(), trad.size());
  EXPECT_EQ(utf8(corvanta::stats::toSimplified(gbk("红波 鼠"))), "红波 鼠");
  // Bytes that are no GBK character stay as they are.
  const std::string odd = "\x81\x30\xFF";
  EXPECT_EQ(corvanta::stats::toSimplified(odd), odd);
}

TEST(TextForms, CompiledTableMapsEveryGbkCharacterAsIcuDoes) {
  // The table is made at build time; ICU's transliterator is the yardstick,
  // over every lead byte with every second byte.
  std::vector<std::uint16_t> expected(65536);
  for (std::size_t c = 0; c < expected.size(); ++c) expected[c] = static_cast<std::uint16_t>(c);
  const auto icu = corvanta::stats::tablegen::icuTraditionalToSimplified();
  ASSERT_GT(icu.size(), 1000u);
  for (const auto& [from, to] : icu) expected[from] = to;
  std::string all;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0; trail <= 0xFF; ++trail) {
      all += static_cast<char>(lead);
      all += static_cast<char>(trail);
    }
  const std::string simplified = corvanta::stats::toSimplified(all);
  ASSERT_EQ(simplified.size(), all.size());
  for (std::size_t i = 0; i < all.size(); i += 2) {
    const auto code =
        static_cast<std::uint16_t>(static_cast<unsigned char>(all[i]) << 8 | static_cast<unsigned char>(all[i + 1]));
    const auto got = static_cast<std::uint16_t>(static_cast<unsigned char>(simplified[i]) << 8 |
                                                static_cast<unsigned char>(simplified[i + 1]));
    ASSERT_EQ(got, expected[code]) << std::hex << code;
  }
  // Single bytes stay.
  std::string bytes;
  for (int b = 0; b < 0x81; ++b) bytes += static_cast<char>(b);
  EXPECT_EQ(corvanta::stats::toSimplified(bytes), bytes);
}

TEST(TextForms, FullWidthBecomesAscii) {
  EXPECT_EQ(utf8(corvanta::stats::fullWidthToAscii(gbk("０１２３４５６７８９　～ＡｚＺ！"))), "0123456789 ~AzZ!");
  EXPECT_EQ(corvanta::stats::fullWidthToAscii("\xA1\xEE\xA1\xEF"), "**");
  EXPECT_EQ(utf8(corvanta::stats::fullWidthToAscii(gbk("红波３余０"))), "红波3余0");
  const std::string mixed = gbk("（０１）〖ａ〗") + "\x81";
  EXPECT_EQ(corvanta::stats::fullWidthToAscii(mixed), corvanta::testing::referenceFullWidth(mixed));
}

}  // namespace
