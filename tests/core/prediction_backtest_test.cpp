// 预测回测 on small histories worked out by hand: the fair chance of each part
// per draw (repeated kills, a smaller number range), parts that always, never
// and about as expected held with their exact tests and the Holm verdict, the
// running difference and its band, the rows as the table shows them, and the CLI.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/PredictionBacktest.h"
#include "model/NumberModel.h"
#include "records/DrawRecords.h"
#include "support/BacktestHistory.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::analysis;
using corvanta::testing::drawByDraw;

namespace {

// A draw on `date` (yyyymmdd) whose special number is `special`.
Draw drawOn(const std::string& date, int special, int top = 49, int lunarYear = 2018) {
  static int period = 0;
  Draw d;
  d.period = "2018" + std::string(3 - std::to_string(++period % 1000).size(), '0') + std::to_string(period % 1000);
  d.date = date;
  d.numbers[kPerDraw - 1] = static_cast<std::uint8_t>(special);
  d.top = top;
  d.lunarYear = lunarYear;
  return d;
}

std::string utf8Of(const std::string& gbk) { return text::utf8(gbk); }

TEST(PredictionBacktest, FairChancesFollowEachDrawsKillsAndRange) {
  // Hand counts of the numbers for which each part holds, over the draw's range.
  //   2018-02-16: 单 大, heads 3 1 0, tails 3 7 3 (3 twice), slots 02 04 07.
  //   2018-01-01: 双 大, heads 0 3 3 (3 twice), tails 6 5 7, slots 09 02 11.
  //   2000-12-31: 双 小, heads 4 4 0, tails 7 5 3, slots 02 04 09.
  //   2018-09-22: 双 小, heads 1 2 1, tails 0 5 5, slots 06 01 09 (01肖 holds 49 too).
  struct Case {
    const char* date;
    int top;
    std::array<int, kPredictionParts> holding;  // 单双 大小 杀头 杀尾 杀肖
  };
  for (const Case& c : {
           // Odd 25; 25..49; heads 2 and 4 (20..29, 40..49); two distinct killed tails of five
           // numbers each leave 39, not 70% of 49; three slots of four numbers leave 37.
           Case{"20180216", 49, {25, 25, 20, 39, 37}},
           // Under 01..45: 23 odd, 25..45, 20..29 and 40..45, tails 3 and 7 kill 5 + 4, slots 12.
           Case{"20180216", 45, {23, 21, 16, 36, 33}},
           Case{"20180101", 49, {24, 25, 30, 34, 37}},
           Case{"20001231", 49, {24, 24, 30, 34, 37}},
           // Tail 0 has four numbers (10 20 30 40): 0 and 5 killed leave 40.
           Case{"20180922", 49, {24, 24, 29, 40, 36}},
       }) {
    SCOPED_TRACE(std::string(c.date) + " top " + std::to_string(c.top));
    const std::vector<Draw> draws{drawOn(c.date, 1, c.top)};
    const PredictionBacktest b = predictionBacktest(draws);
    ASSERT_EQ(b.rows.size(), 1u);
    for (int k = 0; k < kPredictionParts; ++k) {
      EXPECT_DOUBLE_EQ(b.rows[0].chance[k], double(c.holding[k]) / c.top)
          << utf8Of(predictionPartName(PredictionPart(k)));
      EXPECT_DOUBLE_EQ(b.parts[k].test.expected, double(c.holding[k]) / c.top);
    }
  }
}

// Ten draws of 2018-02-16 (单 大, heads 3 1 0, tails 3 7 3, slots 02 04 07),
// their special numbers the odd ones of 01..19: the parity always held, the
// size never, the heads never (0 and 1 are killed); tails 3 and 7 killed
// 03 07 13 17 (6 held, 7.96 expected), slots 07 killed 07 19 (8 held, 7.55).
std::vector<Draw> oddSmallFixture() {
  std::vector<Draw> v;
  for (int n : {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}) v.push_back(drawOn("20180216", n));
  return v;
}

TEST(PredictionBacktest, PartsThatAlwaysNeverAndAsExpectedHeld) {
  const PredictionBacktest b = predictionBacktest(oddSmallFixture());
  struct Expect {
    int held;
    double expected, p, holm;
  };
  // Binomial tails by hand: 2 x (25/49)^10, 2 x (24/49)^10, 2 x (29/49)^10, and
  // two-sided tails of Bin(10, 39/49) at 6 and Bin(10, 37/49) at 8; Holm over the five.
  const Expect want[kPredictionParts] = {
      {10, 250.0 / 49, 0.0023903928554910377, 0.00956157142196415},
      {0, 250.0 / 49, 0.001589211183171357, 0.007946055915856785},
      {0, 200.0 / 49, 0.010545062894467298, 0.03163518868340189},
      {6, 390.0 / 49, 0.25634718995833505, 0.5126943799166701},
      {8, 370.0 / 49, 1.0, 1.0},
  };
  for (int k = 0; k < kPredictionParts; ++k) {
    SCOPED_TRACE(utf8Of(predictionPartName(PredictionPart(k))));
    const auto& part = b.parts[k];
    EXPECT_TRUE(part.test.tested);
    EXPECT_EQ(part.test.observed, want[k].held);
    EXPECT_NEAR(part.test.expected, want[k].expected, 1e-12);
    EXPECT_NEAR(part.test.pValue, want[k].p, 1e-12);
    EXPECT_NEAR(part.holmP, want[k].holm, 1e-12);
  }
  EXPECT_EQ(b.tested, 5);
  EXPECT_EQ(b.flagged, 3);
  EXPECT_EQ(b.verdict, Verdict::Inconsistent);
  EXPECT_TRUE(b.parts[0].better());
  EXPECT_FALSE(b.parts[1].better());
  EXPECT_EQ(b.heldParts(), 24);

  const std::string s = utf8Of(predictionBacktestSentence(b));
  for (const char* part :
       {"五项共成立24次", "单双成立的次数多于公平开奖能解释的范围，在这段记录中比碰运气好",
        "大小、杀头成立的次数少于公平开奖能解释的范围", "最小校正p值0.0079", "过去的记录不会改变下一期"})
    EXPECT_NE(s.find(part), std::string::npos) << part << "\n" << s;

  const Table parts = predictionPartTable(b);
  ASSERT_EQ(parts.rows.size(), 6u);
  EXPECT_EQ(utf8Of(tabText(parts)),
            "预测项\t成立期数\t期望期数\t比值\tp值\t校正p值\t结论\r\n"
            "单双\t10\t5.10\t1.96\t0.0024\t0.0096\t好于机会\r\n"
            "大小\t0\t5.10\t0.00\t0.0016\t0.0079\t差于机会\r\n"
            "杀头\t0\t4.08\t0.00\t0.0105\t0.0316\t差于机会\r\n"
            "杀尾\t6\t7.96\t0.75\t0.2563\t0.5127\t与机会相符\r\n"
            "杀肖\t8\t7.55\t1.06\t1.0000\t1.0000\t与机会相符\r\n"
            "五项合计\t24\t29.80\t0.81\t-\t-\t与机会不符\r\n");
}

TEST(PredictionBacktest, AHistoryAsExpectedIsConsistentWithChance) {
  // 49 draws of 2018-02-16 whose special numbers are 01..49 once each: every
  // part holds exactly as often as its fair expectation.
  std::vector<Draw> draws;
  for (int n = 1; n <= 49; ++n) draws.push_back(drawOn("20180216", n));
  const PredictionBacktest b = predictionBacktest(draws);
  const int holding[] = {25, 25, 20, 39, 37};
  for (int k = 0; k < kPredictionParts; ++k) {
    EXPECT_EQ(b.parts[k].test.observed, holding[k]);
    EXPECT_NEAR(b.parts[k].test.expected, holding[k], 1e-9);
    EXPECT_GT(b.parts[k].test.pValue, 0.5);
  }
  EXPECT_EQ(b.verdict, Verdict::Consistent);
  EXPECT_EQ(b.flagged, 0);
  const std::string s = utf8Of(predictionBacktestSentence(b));
  EXPECT_NE(s.find("没有一项与公平开奖的预期不同：这些预测没有比碰运气更好，也没有更差"), std::string::npos) << s;
  EXPECT_NE(s.find("范围较短时"), std::string::npos);
  EXPECT_NE(s.find("过去的记录不会改变下一期"), std::string::npos);
  EXPECT_NEAR(b.runningDifference.back(), 0, 1e-9);

  EXPECT_EQ(predictionBacktest({}).verdict, Verdict::TooFewDraws);
  EXPECT_EQ(utf8Of(predictionBacktestSentence(predictionBacktest({}))), "没有开奖记录，无法回测。");
}

TEST(PredictionBacktest, DrawsUnderSmallerRangesAreTestedDrawByDraw) {
  // Draws of 01..45 and of 01..49 on two dates: each part's chances differ
  // from draw to draw, and its test is the Poisson-binomial one.
  std::vector<Draw> draws;
  const int specials[] = {45, 2, 33, 17, 40, 9, 26, 31, 12, 44, 5, 38};
  for (int i = 0; i < 12; ++i) draws.push_back(drawOn(i % 3 ? "20180216" : "20180101", specials[i], i < 6 ? 45 : 49));
  const PredictionBacktest b = predictionBacktest(draws);
  EXPECT_TRUE(b.mixedRanges);
  EXPECT_EQ(b.smallestTop, 45);
  EXPECT_NE(utf8Of(predictionBacktestNote(b)).find("有的期只开01至45"), std::string::npos);
  for (int k = 0; k < kPredictionParts; ++k) {
    SCOPED_TRACE(utf8Of(predictionPartName(PredictionPart(k))));
    std::vector<double> chances;
    double expected = 0;
    int held = 0;
    for (const auto& r : b.rows) {
      chances.push_back(r.chance[k]);
      expected += r.chance[k];
      held += r.held[k];
    }
    const CountTest want = drawByDraw(chances, held);
    EXPECT_EQ(b.parts[k].test.observed, held);
    EXPECT_NEAR(b.parts[k].test.expected, expected, 1e-12);
    EXPECT_NEAR(b.parts[k].test.lowerTail, want.lowerTail, 1e-12);
    EXPECT_NEAR(b.parts[k].test.upperTail, want.upperTail, 1e-12);
    EXPECT_NEAR(b.parts[k].test.pValue, want.pValue, 1e-12);
  }
  // The first draw: 45 under 01..45 on 2018-01-01 (双 大, heads 0 3 3, tails 6 5 7, slots 09 02 11):
  // odd (×), big (√), head 4 (√), tail 5 (×), slot 09 (×).
  EXPECT_EQ(b.rows[0].held, (std::array<bool, kPredictionParts>{false, true, true, false, false}));
  EXPECT_DOUBLE_EQ(b.rows[0].chance[2], 26.0 / 45);  // heads 1, 2, 4 of 01..45: 10 + 10 + 6
}

TEST(PredictionBacktest, RunningDifferenceAndItsBand) {
  const std::vector<Draw> draws = oddSmallFixture();
  const PredictionBacktest b = predictionBacktest(draws);
  ASSERT_EQ(b.runningDifference.size(), draws.size());
  // The parts that hold for each number on 2018-02-16, by the rules of the
  // prediction: odd, 25..49, head not 0/1/3, tail not 3/7, slot not 2/4/7.
  auto parts = [](int n) {
    const int slot = (n - 1) % 12 + 1;
    return (n % 2 == 1) + (n >= 25) + (n / 10 == 2 || n / 10 == 4) + (n % 10 != 3 && n % 10 != 7) +
           (slot != 2 && slot != 4 && slot != 7);
  };
  double mean = 0, square = 0;
  for (int n = 1; n <= 49; ++n) {
    mean += parts(n) / 49.0;
    square += parts(n) * parts(n) / 49.0;
  }
  const double variance = square - mean * mean;
  double held = 0;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    held += parts(draws[i].special());
    EXPECT_EQ(b.rows[i].heldParts(), parts(draws[i].special()));
    EXPECT_NEAR(b.rows[i].variance, variance, 1e-12);
    EXPECT_NEAR(b.runningDifference[i], held - mean * double(i + 1), 1e-9);
    EXPECT_NEAR(b.runningBand[i], kBandZ * std::sqrt(variance * double(i + 1)), 1e-9);
  }
}

TEST(PredictionBacktest, RowsShowThePredictionAndWhatHeld) {
  std::vector<Draw> draws{drawOn("20180216", 25), drawOn("20001231", 45, 49, 2000), drawOn("20251228", 45, 49, 2025)};
  draws[0].period = "2018020";
  const PredictionBacktest b = predictionBacktest(draws);
  const Table t = predictionDrawTable(b);
  ASSERT_EQ(t.rows.size(), 3u);
  auto row = [&](std::size_t i) {
    std::string s;
    for (const auto& c : t.rows[i]) s += utf8Of(c) + "|";
    return s;
  };
  // 25 held every part; the killed slots 02 04 07 are 鸡 羊 龙 in the 狗 year 2018 (01肖).
  EXPECT_EQ(row(0), "2018020|20180216|25|狗（01肖）|单 √|大 √|3 1 0 √|3 7 3 √|02 04 07（鸡羊龙）√|5|2.98|");
  // 45 held none on 2000-12-31 (双 小, heads 4 4 0, tails 7 5 3; slots 02 04 09 are 兔 牛 猴 in the 龙 year 2000).
  EXPECT_EQ(row(1).substr(row(1).find('|')),
            "|20001231|45|猴（09肖）|双 ×|小 ×|4 4 0 ×|7 5 3 ×|02 04 09（兔牛猴）×|0|3.04|");
  // The same slot names another animal in another lunar year: 09肖 is 鸡 in the 蛇 year 2025.
  EXPECT_NE(row(2).find("|45|鸡（09肖）|"), std::string::npos) << row(2);
  EXPECT_NE(row(2).find("09 11 09（鸡羊鸡）×"), std::string::npos) << row(2);

  const std::string csv = predictionBacktestCsv(b, text::gbk("预测回测：测试"));
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(csv.find("\xEF\xBB\xBF", 3), std::string::npos);  // one byte-order mark
  EXPECT_NE(csv.find("预测回测：测试\r\n预测项,成立期数"), std::string::npos);
  EXPECT_NE(csv.find("\r\n\r\n期号,日期,特码"), std::string::npos);
}

TEST(CliPredictBacktest, ReportCsvAndErrors) {
  using corvanta::testing::runCli;
  corvanta::testing::TempDir dir;
  // The ten draws of oddSmallFixture(), as record lines of 2018-02-16 (the lunar year 2018 starts that day).
  const std::string plain =
      corvanta::testing::recordLines({1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, [](int) { return "20180216"; });
  const std::string file = (dir / "records").string();
  ASSERT_TRUE(corvanta::testing::writeRecordFile(file, plain));

  int status = -1;
  const std::string report = runCli("predict --backtest " + file, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report.substr(0, report.find('\n')), "预测回测：全部10期（2018001期至2018010期），特码");
  for (const char* part : {"【预测各项】", "单双\t10\t5.10\t1.96\t0.0024\t0.0096\t好于机会", "【每期预测】",
                           "2018004\t20180216\t07\t龙（07肖）\t单 √\t大 ×\t3 1 0 ×\t3 7 3 ×\t02 04 07（鸡羊龙）×\t1\t",
                           "过去的记录不会改变下一期"})
    EXPECT_NE(report.find(part), std::string::npos) << part;
  EXPECT_EQ(report.find('\r'), std::string::npos);
  EXPECT_EQ(corvanta::testing::lfLines(runCli("predict --backtest " + file + " --gbk")), text::gbk(report));

  const std::string last = runCli("predict --last 4 --backtest " + file + " --csv", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(last.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(last.find("最近4期（2018007期至2018010期）"), std::string::npos);
  int lines = 0;
  for (char c : last) lines += c == '\n';
  EXPECT_EQ(lines, 1 + 7 + 1 + 5);  // title, parts with header and total, empty line, draws with header

  // A wrong command line is refused before anything is read (2); a file that
  // cannot be read is a failure at run time (1).
  const struct {
    std::string args;
    int status;
  } bad[] = {
      {"predict --backtest", 2},
      {"predict --backtest " + file + " --last 0", 2},
      {"predict --backtest " + file + " --last", 2},
      {"predict --backtest " + file + " 2018-02-16", 2},
      {"predict 2018-02-16 --csv", 2},
      {"predict --backtest " + (dir / "missing").string(), 1},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.args);
    EXPECT_EQ(runCli(b.args, &status), "");
    EXPECT_EQ(status, b.status);
  }
  // The prediction of a date is as before.
  EXPECT_NE(runCli("predict 2018-02-16", &status).find("预测杀尾：3 7 3 尾"), std::string::npos);
  EXPECT_EQ(status, 0);
}

}  // namespace
