/*
 * Tests numbersFoundIn, which marks which of 1..49 appear in a GBK text as two adjacent ASCII
 * digits or two adjacent full-width digits. It also tests applyPastedNumbers, which sets the ball
 * states of a NumberBoard from those marks according to a kill or keep mode and a cumulative flag.
 * found and killed turn the results into ascending lists for comparison, and a randomized test
 * checks the scan against plain substring search.
 */
#include <gtest/gtest.h>

#include <random>

#include "board/PastedNumbers.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

using text::gbk;

// Reads f[1] through f[49], so the result is ascending and holds only numbers in range.
std::vector<int> found(const std::string& gbkText) {
  const auto f = numbersFoundIn(gbkText);
  std::vector<int> v;
  for (int n = 1; n <= 49; ++n)
    if (f[n]) v.push_back(n);
  return v;
}

std::vector<int> killed(const NumberBoard& b) {
  std::vector<int> v;
  for (int n = 1; n <= 49; ++n)
    if (b.ballState(n) == BallState::Killed) v.push_back(n);
  return v;
}

// Pairs overlap: "1234" yields 12, 23 and 34. A lone digit, 00, or a pair above 49 yields nothing,
// while "150" still yields 15.
TEST(PastedNumbers, PlainSubstringSearchInAsciiAndFullWidth) {
  const struct {
    const char* utf8;
    std::vector<int> numbers;
  } cases[] = {
      {"", {}},
      {"注意：先把号码(两位数)粘贴到这里，执行杀码或出码后，再去杀其他项，否则会冲突。", {}},
      {"07", {7}},
      {"０７", {7}},
      {"7", {}},
      {"123", {12, 23}},
      {"1234", {12, 23, 34}},
      {"1 2", {}},
      {"50", {}},
      {"150", {15}},
      {"00 99 60", {}},
      {"０1 1０", {}},  // ASCII and full-width digits do not pair
      {"鼠01,牛４９；10", {1, 49, 10}},
      {"第0１期", {}},
      {"4９", {}},
  };
  for (const auto& c : cases) {
    auto expected = c.numbers;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found(gbk(c.utf8)), expected) << c.utf8;
  }
}

TEST(PastedNumbers, DigitsNeverPairAcrossACharacterOrAZeroByte) {
  // A lead byte (0x81..0xFE) takes the next byte with it: the digit after it is no
  // digit of its own, so "\xB3" "12" finds nothing and "\xB3" "123" finds only 23.
  EXPECT_EQ(found(std::string("\xB3"
                              "12")),
            std::vector<int>{});
  EXPECT_EQ(found(std::string("\xB3"
                              "123")),
            std::vector<int>{23});
  EXPECT_EQ(found(std::string("1\xB3"
                              "2")),
            std::vector<int>{});
  // 0x80 (the euro sign as GBK gives it) and 0xFF are single characters: the
  // digits after them are digits, so "€12 34" finds 12 and 34.
  EXPECT_EQ(gbk("€"), std::string("\x80"));
  EXPECT_EQ(found(gbk("€12 34")), (std::vector<int>{12, 34}));
  EXPECT_EQ(found(std::string("\xFF"
                              "07")),
            std::vector<int>{7});
  // Reading the text stops at its first zero byte.
  EXPECT_EQ(found(std::string("07\0"
                              "08",
                              5)),
            std::vector<int>{7});
}

// The one-pass scan against the straightforward search, on random texts.
TEST(PastedNumbers, OnePassScanAgreesWithSubstringSearch) {
  // A fixed seed makes any failing text reproducible from the round it appears in.
  std::mt19937 rng(20180216);
  // The pieces include bare high bytes, so a lead byte can take the following digit or character
  // into a two-byte character. This exercises the pairing rule of the previous test.
  const std::vector<std::string> pieces = {"0",       "1",       "2",       "3",    "4",       "5",
                                           "9",       " ",       ",",       "\r\n", gbk("０"), gbk("１"),
                                           gbk("４"), gbk("９"), gbk("码"), "\xA3", "\x80",    "\xFF"};
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    const int len = std::uniform_int_distribution<int>(0, 24)(rng);
    for (int i = 0; i < len; ++i) s += pieces[rng() % pieces.size()];
    const auto fast = numbersFoundIn(s);
    for (int n = 1; n <= 49; ++n) {
      static const char* fw[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
      // The full-width form is built digit by digit: n = 7 gives "０７".
      const std::string ascii = text::twoDigits(n), wide = gbk(std::string(fw[n / 10]) + fw[n % 10]);
      const bool slow = text::contains(s, ascii) || text::contains(s, wide);
      ASSERT_EQ(fast[n], slow) << "n=" << n << " text=" << s;
    }
  }
}

// The text yields only 3 and 45, because the trailing 1 has no partner. Cumulative kill adds those
// two to {1, 3, 7}, and cumulative keep frees 3 from it. Non-cumulative kill kills exactly the
// found numbers, and non-cumulative keep kills the other 47.
TEST(PastedNumbers, FourWayRule) {
  const std::string text = "03 ４５ 1";
  const std::vector<int> before = {1, 3, 7};  // killed before the paste
  const struct {
    bool cumulative;
    PasteMode mode;
    std::vector<int> killedAfter;
  } cases[] = {
      {true, PasteMode::Kill, {1, 3, 7, 45}},
      {true, PasteMode::Keep, {1, 7}},
      {false, PasteMode::Kill, {3, 45}},
      {false, PasteMode::Keep, {}},  // filled below: all but 03 and 45
  };
  for (const auto& c : cases) {
    NumberBoard b;
    for (int n : before) b.setBallState(n, BallState::Killed);
    // The zodiac mark is set before the paste so the check below can show that the paste leaves it
    // alone.
    b.setZodiacMark(3, true);
    applyPastedNumbers(b, gbk(text), c.mode, c.cumulative);
    auto expected = c.killedAfter;
    if (!c.cumulative && c.mode == PasteMode::Keep)
      for (int n = 1; n <= 49; ++n)
        if (n != 3 && n != 45) expected.push_back(n);
    EXPECT_EQ(killed(b), expected) << c.cumulative << static_cast<int>(c.mode);
    EXPECT_TRUE(b.zodiacChecked(3)) << "zodiac buttons are never touched";
  }
}

TEST(PastedNumbers, EmptyText) {
  NumberBoard b;
  b.setBallState(5, BallState::Killed);
  applyPastedNumbers(b, "", PasteMode::Kill, true);
  EXPECT_EQ(killed(b), std::vector<int>{5}) << "cumulative with nothing found changes nothing";
  applyPastedNumbers(b, "", PasteMode::Keep, true);
  EXPECT_EQ(killed(b), std::vector<int>{5});
  // When not cumulative, the board is rebuilt from the empty result: kill leaves nothing killed,
  // and keep kills all 49.
  applyPastedNumbers(b, "", PasteMode::Kill, false);
  EXPECT_TRUE(killed(b).empty());
  applyPastedNumbers(b, "", PasteMode::Keep, false);
  EXPECT_EQ(killed(b).size(), 49u);
}

}  // namespace
}  // namespace corvanta::board
