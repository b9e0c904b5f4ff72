// 杀码回测 on small histories worked out by hand: the exact count test (one
// range and mixed ranges, against a draw-by-draw computation), the filter
// table (a filter that always, never and about as expected would have
// killed), the board's live set, and the CLI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "analysis/Backtest.h"
#include "board/KillFilters.h"
#include "model/NumberModel.h"
#include "records/DrawRecords.h"
#include "support/BacktestHistory.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::analysis;
using corvanta::testing::drawByDraw;

namespace {

Draw drawOf(int special, int top) {
  Draw d;
  d.numbers[kPerDraw - 1] = static_cast<std::uint8_t>(special);
  d.top = top;
  return d;
}

NumberSet setOf(std::initializer_list<int> numbers) {
  NumberSet s = 0;
  for (int n : numbers) s |= NumberSet{1} << n;
  return s;
}

std::size_t filterNamed(const char* className) {
  const auto& f = board::killFilters();
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i].className == text::gbk(className)) return i;
  ADD_FAILURE() << className;
  return 0;
}

// Ten draws of 01..49 whose special numbers are all odd and small, three of them red:
// 01 07 13 are red, 03 05 09 11 15 17 21 are not.
std::vector<Draw> oddSmallHistory() {
  std::vector<Draw> v;
  for (int n : {1, 3, 5, 7, 9, 11, 13, 15, 17, 21}) v.push_back(drawOf(n, 49));
  return v;
}

TEST(Backtest, ExactCountTestOnWorkedExamples) {
  struct Case {
    std::vector<int> counts;
    std::vector<double> chances;
    int observed;
    double lower, upper, p, expected;
  };
  // Tails summed by hand from the binomial terms C(n,k) q^k (1-q)^(n-k), and
  // for two groups from their convolution.
  const double all = std::pow(25.0 / 49, 10);  // ten odd specials in a row, and ten even ones missing
  for (const Case& c : {
           Case{{10}, {25.0 / 49}, 10, 1.0, all, 2 * all, 250.0 / 49},
           Case{{10}, {24.0 / 49}, 0, all, 1.0, 2 * all, 240.0 / 49},
           Case{{10}, {17.0 / 49}, 3, 0.5221498419158943, 0.7317234755392383, 1.0, 170.0 / 49},
           Case{{2, 3}, {0.5, 0.25}, 4, 0.99609375, 0.046875, 0.09375, 1.75},
           Case{{4, 6},
                {1.0 / 47, 1.0 / 49},
                2,
                0.9990384186629037,
                0.017352215984284203,
                0.03470443196856841,
                4.0 / 47 + 6.0 / 49},
           // A group that is caught for certain only shifts the count.
           Case{{3, 10}, {1.0, 17.0 / 49}, 6, 0.5221498419158943, 0.7317234755392383, 1.0, 3 + 170.0 / 49},
       }) {
    SCOPED_TRACE(c.observed);
    const CountTest t = countTest(c.counts, c.chances, c.observed);
    EXPECT_TRUE(t.tested);
    EXPECT_NEAR(t.lowerTail, c.lower, 1e-12);
    EXPECT_NEAR(t.upperTail, c.upper, 1e-12);
    EXPECT_NEAR(t.pValue, c.p, 1e-12);
    EXPECT_NEAR(t.expected, c.expected, 1e-12);
  }
  // Nothing to test: a count that cannot vary.
  for (const auto& chances : {std::vector<double>{0.0, 0.0}, std::vector<double>{1.0, 0.0}}) {
    const CountTest t = countTest(std::vector<int>{4, 6}, chances, chances[0] == 1 ? 4 : 0);
    EXPECT_FALSE(t.tested);
    EXPECT_EQ(t.pValue, 1.0);
  }
}

TEST(Backtest, MixedRangesAgreeWithTheDrawByDrawDistribution) {
  std::mt19937 random(27);
  for (int round = 0; round < 200; ++round) {
    // Up to four number ranges of up to 300 draws each.
    std::vector<int> counts;
    std::vector<double> chances, perDraw;
    const int groups = 1 + static_cast<int>(random() % 4);
    for (int g = 0; g < groups; ++g) {
      const int n = static_cast<int>(random() % 300);
      const int top = 40 + static_cast<int>(random() % 10);
      const double q = double(random() % (top + 1)) / top;
      counts.push_back(n);
      chances.push_back(q);
      perDraw.insert(perDraw.end(), static_cast<std::size_t>(n), q);
    }
    const int total = static_cast<int>(perDraw.size());
    const int observed = total ? static_cast<int>(random() % static_cast<unsigned>(total + 1)) : 0;
    const CountTest fast = countTest(counts, chances, observed);
    if (!fast.tested) continue;
    const CountTest slow = drawByDraw(perDraw, observed);
    SCOPED_TRACE(round);
    EXPECT_NEAR(fast.lowerTail, slow.lowerTail, 1e-9 + 1e-7 * slow.lowerTail);
    EXPECT_NEAR(fast.upperTail, slow.upperTail, 1e-9 + 1e-7 * slow.upperTail);
  }
}

// The filter table works each distribution out once for all filters whose
// sets hold as many numbers of each range (and each binomial once for all
// distributions); every filter's test must be the one its own computation
// gives, to the last bit, over histories of 1 to 12 ranges of random tops and
// lengths.
TEST(Backtest, TheFilterTableSharesDistributionsWithoutChangingAnyTest) {
  std::mt19937 random(38);
  for (int round = 0; round < 24; ++round) {
    const int ranges = 1 + round % 12;
    std::vector<Draw> history;
    for (int r = 0; r < ranges; ++r) {
      const int top = 20 + static_cast<int>(random() % 30);
      const int draws = 1 + static_cast<int>(random() % (round < 12 ? 60 : 900));
      for (int d = 0; d < draws; ++d) history.push_back(drawOf(1 + static_cast<int>(random() % top), top));
    }
    std::shuffle(history.begin(), history.end(), random);
    const Backtest b = backtest(history, BoardChoice{});
    ASSERT_EQ(b.filters.size(), board::killFilters().size());
    for (const FilterBacktest& f : b.filters) {
      std::vector<int> counts;
      std::vector<double> chances;
      for (int top = 1; top <= kNumbers; ++top) {
        int n = 0;
        for (const Draw& d : history) n += d.top == top;
        if (n == 0) continue;
        counts.push_back(n);
        chances.push_back(double(setSize(f.set & (((NumberSet{1} << top) - 1) << 1))) / top);
      }
      int observed = 0;
      for (const Draw& d : history) observed += static_cast<int>(f.set >> d.special() & 1);
      const CountTest alone = countTest(counts, chances, observed);
      SCOPED_TRACE(::testing::Message() << "round " << round << ", filter " << f.filter);
      EXPECT_EQ(f.test.observed, alone.observed);
      EXPECT_EQ(f.test.tested, alone.tested);
      EXPECT_EQ(f.test.expected, alone.expected);
      EXPECT_EQ(f.test.lowerTail, alone.lowerTail);
      EXPECT_EQ(f.test.upperTail, alone.upperTail);
      EXPECT_EQ(f.test.pValue, alone.pValue);
    }
  }
}

TEST(Backtest, FilterTableCountsAlwaysNeverAndAsExpected) {
  const auto history = oddSmallHistory();
  BoardChoice choice;
  choice.ticked.assign(board::killFilters().size(), false);
  choice.ticked[filterNamed("红波")] = true;
  const Backtest b = backtest(history, choice);
  ASSERT_EQ(b.filters.size(), 120u);
  EXPECT_EQ(b.draws, 10u);
  EXPECT_FALSE(b.mixedRanges);
  const double all = std::pow(25.0 / 49, 10);
  struct Row {
    const char* name;
    int size, observed;
    double expected, p;
  };
  for (const Row& r : {Row{"单", 25, 10, 250.0 / 49, 2 * all},  // would always have killed
                       Row{"双", 24, 0, 240.0 / 49, 2 * all},   // never
                       Row{"红波", 17, 3, 170.0 / 49, 1.0}}) {  // about as expected
    SCOPED_TRACE(r.name);
    const FilterBacktest& f = b.filters[filterNamed(r.name)];
    EXPECT_EQ(setSize(f.set), r.size);
    EXPECT_EQ(f.test.observed, r.observed);
    EXPECT_NEAR(f.test.expected, r.expected, 1e-12);
    EXPECT_NEAR(f.test.pValue, r.p, 1e-12);
    EXPECT_GE(f.holmP, f.test.pValue);
    EXPECT_EQ(f.ticked, std::string(r.name) == "红波");
  }
  // 小单 (the twelve odd numbers 01..23) holds all ten specials: the smallest
  // p-value of the page, which Holm multiplies by the 120 filters tested.
  const FilterBacktest& small = b.filters[filterNamed("小单")];
  EXPECT_EQ(small.test.observed, 10);
  EXPECT_NEAR(small.test.pValue, 2 * std::pow(12.0 / 49, 10), 1e-15);
  EXPECT_EQ(b.tested, 120);
  EXPECT_NEAR(small.holmP, 120 * small.test.pValue, 1e-15);
  EXPECT_DOUBLE_EQ(b.smallestHolm, small.holmP);
  EXPECT_EQ(b.verdict, Verdict::Inconsistent);
  EXPECT_GE(b.flagged, b.holmFlagged);

  const Table t = backtestFilterTable(b);
  ASSERT_EQ(t.rows.size(), 120u);
  const auto& red = t.rows[filterNamed("红波")];
  EXPECT_EQ(text::utf8(red[0]), "√");
  EXPECT_EQ(text::utf8(red[2]), "红波");
  EXPECT_EQ(red[3], "17");
  EXPECT_EQ(red[4], "3");
  EXPECT_EQ(red[5], "3.47");
  EXPECT_EQ(red[6], "0.86");
  EXPECT_EQ(red[7], "1.0000");
  EXPECT_EQ(t.rows[filterNamed("单")][7], "0.0024");
  EXPECT_EQ(t.rows[filterNamed("单")][0], "");
}

TEST(Backtest, DrawsUnderASmallerRangeCountOnlyTheNumbersTheyCouldHold) {
  // Four draws of 01..47, then six of 01..49.
  std::vector<Draw> history;
  for (int n : {1, 3, 5, 7}) history.push_back(drawOf(n, 47));
  for (int n : {1, 49, 49, 9, 11, 13}) history.push_back(drawOf(n, 49));

  // 48 and 49 could only come out in the last six draws.
  const CountTest high = testSet(history, setOf({48, 49}));
  EXPECT_EQ(high.observed, 2);
  EXPECT_NEAR(high.expected, 6 * 2.0 / 49, 1e-12);
  EXPECT_NEAR(high.upperTail, 0.02239183274642318, 1e-12);
  EXPECT_NEAR(high.pValue, 0.04478366549284636, 1e-12);
  // 01: one chance in 47, then one in 49.
  const CountTest one = testSet(history, setOf({1}));
  EXPECT_EQ(one.observed, 2);
  EXPECT_NEAR(one.expected, 4.0 / 47 + 6.0 / 49, 1e-12);
  EXPECT_NEAR(one.pValue, 0.03470443196856841, 1e-12);

  // 单 holds every special: all 24 odd numbers of 01..47, then 25 of 01..49.
  const Backtest b = backtest(history, {});
  EXPECT_TRUE(b.mixedRanges);
  EXPECT_EQ(b.smallestTop, 47);
  const FilterBacktest& odd = b.filters[filterNamed("单")];
  EXPECT_EQ(odd.test.observed, 10);
  EXPECT_NEAR(odd.test.expected, 4 * 24.0 / 47 + 6 * 25.0 / 49, 1e-12);
  EXPECT_NEAR(odd.test.pValue, 2 * std::pow(24.0 / 47, 4) * std::pow(25.0 / 49, 6), 1e-12);
  EXPECT_NE(text::utf8(backtestNote(b)).find("01至47"), std::string::npos);

  // The board with every number live catches every draw: nothing to test.
  EXPECT_EQ(b.board.test.observed, 10);
  EXPECT_FALSE(b.board.test.tested);
  EXPECT_NEAR(b.board.runningExpected.back(), 10.0, 1e-12);
}

TEST(Backtest, TheBoardsLiveSetAndItsRunningTotals) {
  // Keep 01..12 (出码), then tick 红波 (01 02 07 08 12 are red): 03 04 05 06 09 10 11 stay live.
  BoardChoice choice;
  std::string unknown;
  const std::string keep = text::gbk("01 02 03 04 05 06 07 08 09 10 11 12");
  ASSERT_TRUE(boardChoiceOf({text::gbk("红波")}, &keep, choice, unknown));
  EXPECT_EQ(setText(choice.live), "03 04 05 06 09 10 11");
  EXPECT_TRUE(choice.ticked[filterNamed("红波")]);
  EXPECT_EQ(std::count(choice.ticked.begin(), choice.ticked.end(), true), 1);
  // The check box's name works too; an unknown name is reported.
  BoardChoice byControl;
  ASSERT_TRUE(boardChoiceOf({text::gbk("A选择框_尾1"), text::gbk("合13")}, nullptr, byControl, unknown));
  EXPECT_EQ(setText(kAllNumbers & ~byControl.live), "01 11 21 31 41 49");
  EXPECT_FALSE(boardChoiceOf({text::gbk("红波"), text::gbk("紫波")}, nullptr, byControl, unknown));
  EXPECT_EQ(text::utf8(unknown), "紫波");
  // Zodiac filters kill exactly what the board kills (家畜: six whole slots).
  NumberSet slots = 0;
  for (int slot : board::killFilters()[filterNamed("家畜")].markedSlots)
    for (int n : model::numbersOfSlot(slot)) slots |= NumberSet{1} << n;
  EXPECT_EQ(killedByFilter(filterNamed("家畜")), slots);

  // Specials 01 03 05 07 09 11 13 15 17 21: the live set catches 03 05 09 11.
  const Backtest b = backtest(oddSmallHistory(), choice);
  EXPECT_EQ(b.board.test.observed, 4);
  EXPECT_NEAR(b.board.test.expected, 70.0 / 49, 1e-12);
  const std::vector<int> hits{0, 1, 2, 2, 3, 4, 4, 4, 4, 4};
  EXPECT_EQ(b.board.runningHits, hits);
  ASSERT_EQ(b.board.runningExpected.size(), 10u);
  EXPECT_NEAR(b.board.runningExpected[4], 5 * 7.0 / 49, 1e-12);
  const std::string sentence = text::utf8(boardSentence(b));
  EXPECT_NE(sentence.find("留下7个号码"), std::string::npos) << sentence;
  EXPECT_NE(sentence.find("落在这些号码里4期"), std::string::npos) << sentence;
  EXPECT_NE(sentence.find("1.43期"), std::string::npos) << sentence;
  // 4 of 10 at 1/7: P(>= 4) = 0.0427, twice that is over 0.05: within the random ups and downs.
  EXPECT_NEAR(b.board.test.upperTail, 0.04268364411637355, 1e-12);
  EXPECT_NEAR(b.board.test.pValue, 0.0853672882327471, 1e-12);
  EXPECT_NE(sentence.find("随机起伏之内"), std::string::npos) << sentence;
  // Two more catches (6 of 10) would be more than the size explains.
  std::vector<Draw> more = oddSmallHistory();
  more[0] = drawOf(4, 49);
  more[3] = drawOf(6, 49);
  const std::string moreSentence = text::utf8(boardSentence(backtest(more, choice)));
  EXPECT_NE(moreSentence.find("多于号码个数能解释的范围"), std::string::npos) << moreSentence;

  // No number live: nothing can be caught, and the sentence says so.
  Backtest none = backtest(oddSmallHistory(), {0, {}});
  EXPECT_FALSE(none.board.test.tested);
  EXPECT_NE(text::utf8(boardSentence(none)).find("全部杀掉"), std::string::npos);
  // No draws at all.
  EXPECT_EQ(backtest({}, choice).verdict, Verdict::TooFewDraws);
}

TEST(Backtest, ZodiacAndElementFiltersKillByTheTableInUse) {
  // 家畜 is six animals and 金号 the numbers of the element 金: by the table
  // of 2025 they are other numbers than by 2018's, and the filter table, its
  // note and the board's choice all follow the table they are given.
  const model::NumberTable& y2025 = model::numberTable(2025);
  const model::NumberTable& y2018 = model::standardTable();
  auto byTable = [](const model::NumberTable& t, const char* className) {
    NumberSet s = 0;
    const model::NumberClass& c = t.classNamed(className);
    for (int n : c.members) s |= NumberSet{1} << n;
    return s;
  };
  for (const char* name : {"家畜", "金号"}) {
    SCOPED_TRACE(name);
    const NumberSet set2025 = killedByFilter(filterNamed(name), y2025);
    EXPECT_EQ(set2025, byTable(y2025, name));
    EXPECT_EQ(killedByFilter(filterNamed(name), y2018), byTable(y2018, name));
    EXPECT_NE(set2025, killedByFilter(filterNamed(name)));
  }
  // 2025 is a 蛇 year: 01 is 蛇, so 家畜 (牛马羊鸡狗猪) spares 01 by 2025's table.
  EXPECT_FALSE(killedByFilter(filterNamed("家畜"), y2025) >> 1 & 1);

  const Backtest b2025 = backtest(oddSmallHistory(), {}, y2025);
  EXPECT_EQ(b2025.tableYear, 2025);
  EXPECT_EQ(b2025.filters[filterNamed("家畜")].set, byTable(y2025, "家畜"));
  EXPECT_NE(text::utf8(backtestNote(b2025)).find("2025年（蛇年）号码表"), std::string::npos);
  EXPECT_EQ(text::utf8(backtestNote(backtest(oddSmallHistory(), {}))).find("号码表"), std::string::npos);

  BoardChoice choice;
  std::string unknown;
  ASSERT_TRUE(boardChoiceOf({text::gbk("家畜")}, nullptr, choice, unknown, y2025));
  EXPECT_EQ(kAllNumbers & ~choice.live, byTable(y2025, "家畜"));
}

// The tab's CSV: the board's row, then the filters in the order on screen;
// and the fair band around the running difference.
TEST(Backtest, CsvCarriesTheBoardAndTheFiltersInScreenOrder) {
  BoardChoice choice;
  std::string unknown;
  ASSERT_TRUE(boardChoiceOf({text::gbk("红波")}, nullptr, choice, unknown));
  const Backtest b = backtest(oddSmallHistory(), choice);
  std::vector<std::size_t> order(b.filters.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;  // reversed, as a sorted view may be
  const std::string csv = backtestCsvText(b, order, backtestTitle(b, text::gbk("全部10期")));
  std::vector<std::string> lines;
  for (std::size_t at = 0, next; at < csv.size(); at = next + 2) {
    next = csv.find("\r\n", at);
    lines.push_back(csv.substr(at, next - at));
  }
  ASSERT_EQ(lines.size(), 1u + 2u + 1u + 1u + b.filters.size());
  EXPECT_EQ(lines[0], "\xEF\xBB\xBF杀码回测：全部10期　2018年（狗年）号码表");
  EXPECT_EQ(lines[1], "留下号码,号码数,落中期数,期望期数,比值,p值");
  EXPECT_EQ(lines[2].substr(0, lines[2].find(',')), text::utf8(setText(choice.live)));
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4].rfind("标记,分组,过滤项,", 0), 0u) << lines[4];
  // The first filter row is the last filter (7余0), the last row the first filter.
  EXPECT_NE(lines[5].find(",7余0,"), std::string::npos) << lines[5];
  EXPECT_NE(lines.back().find(",小尾,"), std::string::npos) << lines.back();
  EXPECT_EQ(csv.find("\xEF\xBB\xBF", 3), std::string::npos);  // one byte-order mark

  // The band: 1.96 standard deviations of the count so far under a fair draw.
  const double p = double(setSize(choice.live)) / 49;
  ASSERT_EQ(b.board.runningVariance.size(), 10u);
  EXPECT_NEAR(b.board.runningVariance[9], 10 * p * (1 - p), 1e-12);
  EXPECT_NEAR(fairBand(b.board, 3), 1.959963984540054 * std::sqrt(4 * p * (1 - p)), 1e-12);
}

TEST(CliBacktest, TablesCsvAndErrors) {
  using corvanta::testing::runCli;
  corvanta::testing::TempDir dir;
  // Ten draws of 2018 with the specials of oddSmallHistory(), on 2018-03-01 to 2018-03-10.
  const auto march = [](int i) { return std::to_string(20180301 + i); };
  const std::string plain = corvanta::testing::recordLines({1, 3, 5, 7, 9, 11, 13, 15, 17, 21}, march);
  const std::string file = (dir / "records").string();
  ASSERT_TRUE(corvanta::testing::writeRecordFile(file, plain));

  int status = -1;
  const std::string report =
      runCli("backtest " + file + " --keep '01 02 03 04 05 06 07 08 09 10 11 12' --kill 红波 --year 2018", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report.substr(0, report.find('\n')),
            "杀码回测：全部10期（2018001期至2018010期），特码　2018年（狗年）号码表");
  for (const char* part : {"【当前挑码】", "03 04 05 06 09 10 11\t7\t4\t1.43\t2.80\t0.0854", "【杀码过滤项】",
                           "√\t杀波色、头数（门数）\t红波\t17\t3\t3.47\t0.86\t1.0000\t1.0000", "按Holm方法"})
    EXPECT_NE(report.find(part), std::string::npos) << part;
  EXPECT_EQ(report.find('\r'), std::string::npos);
  EXPECT_EQ(corvanta::testing::lfLines(runCli("backtest " + file +
                                              " --keep '01 02 03 04 05 06 07 08 09 10 11 12' "
                                              "--kill 红波 --gbk --year=2018")),
            text::gbk(report));
  // Several filters in one --kill or in several; the last 5 draws only.
  EXPECT_EQ(runCli("backtest " + file + " --kill 红波,单 --kill 1尾 --last 5 --csv board"),
            runCli("backtest " + file + " --kill '红波 单' --kill A选择框_尾1 --last 5 --csv board"));

  const std::string csv = runCli("backtest " + file + " --csv filters --year 2018", &status);
  EXPECT_EQ(status, 0);
  int lines = 0;
  for (char c : csv) lines += c == '\n';
  EXPECT_EQ(lines, 122);  // the title, the header, then one row per filter
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "\xEF\xBB\xBF杀码回测：全部10期（2018001期至2018010期），特码　2018年（狗年）号码表\r");
  EXPECT_NE(csv.find(",双,24,0,4.90,0.00,0.0024,"), std::string::npos);

  // --year: the zodiac and element filters kill by that lunar year's table.
  const std::string csv2025 = runCli("backtest " + file + " --csv filters --year 2025", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(csv2025, csv);
  EXPECT_NE(csv2025.find("2025年（蛇年）号码表"), std::string::npos);
  EXPECT_NE(runCli("backtest " + file + " --year 2025").find("2025年（蛇年）号码表"), std::string::npos);
  // A settings file that chooses 2018 gives 2018's table without --year.
  ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.ini", text::gbk("[软件设置参数]\r\n号码表年份=2018\r\n")));
  EXPECT_EQ(runCli("backtest " + file + " --csv filters --ini " + (dir / "Corvanta.ini").string()), csv);

  // A wrong command line is status 2 with a message that says what is wrong,
  // before any file is read; a file that cannot be read is status 1.
  struct Bad {
    std::string args;
    int status;
    std::string says;
  };
  const Bad bad[] = {
      {"backtest " + file + " --kill 紫波", 2, "no kill filter is named '紫波'"},
      {"backtest " + file + " --year 1700", 2, "no number table for 1700"},
      {"backtest " + file + " --year", 2, "--year needs a value"},
      {"backtest " + file + " --kill", 2, "--kill needs a value"},
      {"backtest " + file + " --keep", 2, "--keep needs a value"},
      {"backtest " + file + " --last 0", 2, "--last needs a positive number"},
      {"backtest " + file + " --csv pairs", 2, "unknown table 'pairs'"},
      {"backtest", 2, "missing FILE"},
      {"backtest " + file + " extra", 2, "unexpected argument 'extra'"},
      // Numbers to keep that the board would pass over, and kills that name nothing.
      {"backtest " + file + " --keep garbage", 2, "--keep takes numbers from 01 to 49"},
      {"backtest " + file + " --keep 0", 2, "--keep takes numbers from 01 to 49, not '0'"},
      {"backtest " + file + " --keep -5", 2, "--keep takes numbers from 01 to 49 split by spaces or commas, not '-5'"},
      {"backtest " + file + " --keep ''", 2, "--keep needs the numbers to keep"},
      {"backtest " + file + " --keep 01,02,99", 2, "--keep takes numbers from 01 to 49, not '99'"},
      {"backtest " + file + " --keep '01 1x'", 2, "--keep takes numbers"},
      {"backtest " + file + " --kill ''", 2, "--kill needs the class of a kill filter"},
      {"backtest " + file + " --kill ,", 2, "--kill needs the class of a kill filter"},
      {"backtest " + (dir / "missing").string(), 1, "cannot read"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.args);
    EXPECT_EQ(runCli(b.args, &status), "");
    EXPECT_EQ(status, b.status);
    const std::string err = corvanta::testing::runCliErrors(b.args);
    EXPECT_NE(err.find("corvanta-cli: backtest: " + b.says), std::string::npos) << err;
  }
  // Numbers to keep in every form the board reads them: the same board.
  const std::string keptBoard = runCli("backtest " + file + " --keep '01 02 13' --csv board", &status);
  EXPECT_EQ(status, 0);
  for (const char* keep : {"1,2,13", "'01，02、13'", "'０１ ０２ １３'", "'01  02\t13'"}) {
    EXPECT_EQ(runCli("backtest " + file + " --keep " + keep + " --csv board", &status), keptBoard) << keep;
    EXPECT_EQ(status, 0) << keep;
  }
}

}  // namespace
