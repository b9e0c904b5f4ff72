// The draw-history analysis on a small history counted by hand, the
// chi-squared test against known values, the tables as CSV, and the CLI.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"
#include "model/NumberModel.h"
#include "records/DrawRecords.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::analysis;

namespace {

// Six draws of the lunar year 2018 and two lines that are not draws (an
// empty one and a cut one); the stored 特肖 and 五行 are those of 2018.
//   index  regular numbers      special
//   0      01 02 03 04 05 06    10
//   1      01 02 11 12 13 14    20
//   2      01 03 21 22 23 24    10
//   3      02 03 31 32 33 34    49
//   4      01 02 41 42 43 44    10
//   5      05 06 07 08 09 15    20
const char* const kLines[] = {
    "2020001 20180302 01 02 03 04 05 06 10 牛 火", "",
    "2020002 20180304 01 02 11 12 13 14 20 兔 土", "2020003 20180307 01 03 21 22 23 24 10 牛 火",
    "2020004 20180309 02 03 31 32 33 34",          "2020004 20180309 02 03 31 32 33 34 49 狗 金",
    "2020005 20180311 01 02 41 42 43 44 10 牛 火", "2020006 20180314 05 06 07 08 09 15 20 兔 土",
};

records::DrawRecordStore fixtureStore() {
  records::DrawRecordStore store;
  for (const char* l : kLines) store.push_back(text::gbk(l));
  return store;
}

std::vector<Draw> fixture() {
  std::size_t skipped = 0;
  auto draws = parseDraws(fixtureStore(), &skipped);
  EXPECT_EQ(skipped, 2u);
  return draws;
}

std::vector<int> numbersOf(const RankedList& list) {
  std::vector<int> v;
  for (const auto& r : list.entries) v.push_back(r.number);
  return v;
}

std::string u8(const std::string& gbkText) { return text::utf8(gbkText); }

TEST(Analysis, ParsesOnlyWholeDrawsAndTakesTheLatest) {
  const auto draws = fixture();
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_EQ(draws[3].period, "2020004");
  EXPECT_EQ(draws[3].date, "20180309");
  EXPECT_EQ(draws[3].special(), 49);
  EXPECT_EQ(draws[3].numbers[0], 2);
  EXPECT_EQ(lastDraws(draws, 2).size(), 2u);
  EXPECT_EQ(lastDraws(draws, 2).front().period, "2020005");
  EXPECT_EQ(lastDraws(draws, 0).size(), 6u);
  EXPECT_EQ(lastDraws(draws, 200).size(), 6u);

  // A number outside 01..49, or one that repeats, makes the line no draw.
  records::DrawRecordStore bad{text::gbk("2020001 20180302 01 02 03 04 05 00 10 牛 火"),
                               text::gbk("2020002 20180304 01 02 03 04 05 50 10 牛 火"),
                               text::gbk("2020003 20180307 01 02 03 04 05 06 06 蛇 水"),
                               text::gbk("2020004 20180309 49 02 03 04 05 49 10 牛 火")};
  std::size_t skipped = 0;
  EXPECT_TRUE(parseDraws(bad, &skipped).empty());
  EXPECT_EQ(skipped, 4u);
}

TEST(Analysis, SpecialNumberCountsAndGapsIncludingTheEndsOfTheRange) {
  const auto draws = fixture();
  const Analysis a = analyse(draws, Scope::Special);
  EXPECT_EQ(a.samples, 6);
  EXPECT_DOUBLE_EQ(a.expectedPerNumber, 6.0 / 49);
  struct Case {
    int number, count, current, longest;
    double average;
  };
  for (const Case& c : {
           Case{10, 3, 1, 1, 0.75},     // draws 0 2 4: runs 0 1 1 1
           Case{20, 2, 0, 3, 4.0 / 3},  // draws 1 5: runs 1 3 0
           Case{49, 1, 2, 3, 2.5},      // draw 3: the run before it is the longest
           Case{1, 0, 6, 6, 6.0},       // never the special number: missing all six draws
       }) {
    SCOPED_TRACE(c.number);
    const auto& s = a.numbers[c.number];
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.currentGap, c.current);
    EXPECT_EQ(s.longestGap, c.longest);
    EXPECT_DOUBLE_EQ(s.averageGap, c.average);
  }
  // The last three draws only: 49 was drawn in the first draw of that range.
  const Analysis last3 = analyse(lastDraws(draws, 3), Scope::Special);
  EXPECT_EQ(last3.numbers[49].currentGap, 2);
  EXPECT_EQ(last3.numbers[49].longestGap, 2);
  EXPECT_EQ(last3.numbers[20].longestGap, 2);  // the run at the start of the range
  EXPECT_EQ(last3.numbers[20].currentGap, 0);
}

TEST(Analysis, HotAndColdListsBreakTiesByNumberAndCountTheTiesLeftOut) {
  const auto draws = fixture();
  const Analysis special = analyse(draws, Scope::Special);
  EXPECT_EQ(numbersOf(special.hot), (std::vector<int>{10, 20, 49, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(special.hot.tiedBeyond, 39);  // 46 numbers never drawn, 7 of them listed
  EXPECT_EQ(numbersOf(special.cold), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
  EXPECT_EQ(special.cold.tiedBeyond, 36);
  // Each entry shows what it is ranked by: its count and its fair expected count.
  const std::string e = u8(decimal(special.numbers[10].expected));
  EXPECT_EQ(special.hot.entries[0].expected, special.numbers[10].expected);
  EXPECT_EQ(u8(rankedText(special.hot))
                .find("10（3次，期望" + e + "） 20（2次，期望" + e + "） 49（1次，期望" + e + "） 01（0次，期望" + e +
                      "）"),
            0u)
      << u8(rankedText(special.hot));
  EXPECT_NE(u8(rankedText(special.hot)).find("另有39个号码也是0次，未列出"), std::string::npos);

  const Analysis all = analyse(draws, Scope::AllSeven);
  EXPECT_EQ(all.samples, 42);
  EXPECT_EQ(numbersOf(all.hot), (std::vector<int>{1, 2, 3, 10, 5, 6, 20, 4, 7, 8}));
  EXPECT_EQ(all.hot.entries[0].count, 4);
  EXPECT_EQ(all.hot.entries[3].count, 3);
  EXPECT_EQ(all.hot.tiedBeyond, 19);  // 22 numbers came out once
  // 01 came out in draws 0 1 2 4 of six.
  EXPECT_EQ(all.numbers[1].count, 4);
  EXPECT_EQ(all.numbers[1].currentGap, 1);
  EXPECT_EQ(all.numbers[1].longestGap, 1);
  EXPECT_DOUBLE_EQ(all.numbers[1].averageGap, 0.4);
}

TEST(Analysis, TrendGridCountsRunningGapsAndFollowsTheSpecialNumbersClasses) {
  const auto draws = fixture();
  const Analysis a = analyse(draws, Scope::Special);
  ASSERT_EQ(a.trend.size(), 6u * kTrendColumns);
  const auto& names = trendColumnNames();
  auto column = [&](const char* utf8) {
    for (std::size_t c = 0; c < names.size(); ++c)
      if (names[c] == text::gbk(utf8)) return static_cast<int>(c);
    ADD_FAILURE() << utf8;
    return 0;
  };
  auto col = [&](int c) {
    std::vector<int> v;
    for (std::size_t r = 0; r < 6; ++r) v.push_back(a.trendCell(r, c));
    return v;
  };
  EXPECT_EQ(col(10 - 1), (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(col(1 - 1), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(col(49 - 1), (std::vector<int>{1, 2, 3, 0, 1, 2}));
  // 10 is 牛 in the table year, 20 is 兔, 49 is 狗; 10 and 20 blue, 49 green.
  EXPECT_EQ(col(column("牛")), (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(col(column("狗")), (std::vector<int>{1, 2, 3, 0, 1, 2}));
  EXPECT_EQ(col(column("蓝波")), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(col(column("红波")), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(col(column("0尾")), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(col(column("9尾")), (std::vector<int>{1, 2, 3, 0, 1, 2}));

  // With all seven numbers, a regular number hits its column too; the class
  // groups still follow the special number.
  const Analysis all = analyse(draws, Scope::AllSeven);
  EXPECT_EQ(std::vector<int>({all.trendCell(0, 0), all.trendCell(1, 0), all.trendCell(3, 0), all.trendCell(5, 0)}),
            (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(all.trendCell(3, column("狗")), 0);

  const Table t = buildTable(a, TableId::Trend);
  ASSERT_EQ(t.rows.size(), 6u);
  EXPECT_EQ(t.rows[0][0], "2020001");
  EXPECT_EQ(t.rows[0][2 + 9], "10");  // the drawn number shows itself
  EXPECT_EQ(t.rows[1][2 + 9], "1");   // every other cell its running gap
  EXPECT_EQ(u8(t.rows[3][2 + column("狗")]), "狗");
}

TEST(Analysis, DistributionsExpectCountsFromClassSizes) {
  const Analysis a = analyse(fixture(), Scope::Special);
  ASSERT_EQ(a.distributions.size(), 7u);
  const auto& zodiac = a.distributions[0].classes;
  ASSERT_EQ(zodiac.size(), 12u);
  EXPECT_EQ(u8(zodiac[10].name), "狗");
  EXPECT_EQ(zodiac[10].size, 5);  // 01 13 25 37 49
  EXPECT_EQ(zodiac[10].observed, 1);
  EXPECT_DOUBLE_EQ(zodiac[10].expected, 6.0 * 5 / 49);
  EXPECT_EQ(zodiac[1].observed, 3);  // 牛
  EXPECT_EQ(zodiac[1].size, 4);
  const auto& wave = a.distributions[1].classes;
  EXPECT_EQ(u8(wave[0].name) + u8(wave[1].name) + u8(wave[2].name), "红波蓝波绿波");
  EXPECT_EQ(std::vector<int>({wave[0].observed, wave[1].observed, wave[2].observed}), (std::vector<int>{0, 5, 1}));
  EXPECT_EQ(std::vector<double>({wave[0].size, wave[1].size, wave[2].size}), (std::vector<double>{17, 16, 16}));
  int sizes = 0;
  for (const auto& d : a.distributions) {
    sizes = 0;
    int observed = 0;
    for (const auto& c : d.classes) sizes += static_cast<int>(c.size), observed += c.observed;
    EXPECT_EQ(sizes, 49);
    EXPECT_EQ(observed, 6);
  }
  const auto& element = a.distributions[2].classes;
  EXPECT_EQ(std::vector<double>({element[0].size, element[1].size, element[2].size, element[3].size, element[4].size}),
            (std::vector<double>{10, 11, 10, 10, 8}));
  EXPECT_EQ(element[3].observed, 3);  // 10 is 火 in 2018
}

TEST(Analysis, ChiSquaredAgainstKnownValues) {
  // Upper-tail probabilities from the closed forms of the chi-squared distribution.
  struct Case {
    double x;
    int df;
    double p;
  };
  for (const Case& c :
       {Case{3.841458820694124, 1, 0.05}, Case{2.0, 2, std::exp(-1.0)}, Case{13.4, 5, 0.019905220334774383},
        Case{65.17076890356982, 48, 0.05}, Case{108.33333333333333, 48, 1.4786773593195763e-06}}) {
    SCOPED_TRACE(c.df);
    EXPECT_NEAR(chiSquaredPValue(c.x, c.df), c.p, c.p * 1e-9);
  }
  EXPECT_EQ(chiSquaredPValue(0.0, 5), 1.0);

  // A die thrown 60 times: 5 8 9 8 10 20 against 10 each gives 13.4 on 5 degrees.
  const std::vector<int> observed{5, 8, 9, 8, 10, 20};
  const std::vector<double> expected(6, 10.0);
  const auto r = chiSquaredTest(observed, expected);
  EXPECT_DOUBLE_EQ(r.statistic, 13.4);
  EXPECT_EQ(r.degreesOfFreedom, 5);
  EXPECT_NEAR(r.pValue, 0.019905220334774383, 1e-12);
  EXPECT_EQ(r.verdict, Verdict::Inconsistent);
  EXPECT_EQ(chiSquaredTest(std::vector<int>{9, 11, 10, 10, 10, 10}, expected).verdict, Verdict::Consistent);
  // An expected count under 5 makes the test unreliable whatever the statistic.
  EXPECT_EQ(chiSquaredTest(std::vector<int>{0, 9}, std::vector<double>{4.5, 4.5}).verdict, Verdict::TooFewDraws);

  // The fixture: 49 numbers 108.33 on 48 degrees, the waves 7.27 on 2, both with too few draws.
  const Analysis a = analyse(fixture(), Scope::Special);
  ASSERT_EQ(a.tests.size(), 8u);
  EXPECT_NEAR(a.tests[0].result.statistic, 108.33333333333333, 1e-9);
  EXPECT_EQ(a.tests[0].result.degreesOfFreedom, 48);
  EXPECT_EQ(a.tests[0].result.verdict, Verdict::TooFewDraws);
  EXPECT_NEAR(a.tests[2].result.statistic, 7.270833333333333, 1e-9);
  EXPECT_NEAR(a.tests[2].result.pValue, 0.026372943371383413, 1e-12);
  // With all seven numbers the statistic is scaled for draws without repeats.
  const Analysis all = analyse(fixture(), Scope::AllSeven);
  double raw = 0;
  for (int n = 1; n <= 49; ++n) raw += std::pow(all.numbers[n].count - 6.0 / 7, 2) / (6.0 / 7);
  EXPECT_NEAR(all.tests[0].result.statistic, raw * 48 / 42, 1e-9);
}

TEST(Analysis, VerdictSentencesAreHonest) {
  struct Case {
    Verdict v;
    const char* says;
  };
  for (const Case& c : {Case{Verdict::Consistent, "相符"}, Case{Verdict::Inconsistent, "不相符"},
                        Case{Verdict::TooFewDraws, "不可靠"}}) {
    ChiSquaredResult r;
    r.verdict = c.v;
    const std::string s = u8(verdictSentence(r));
    EXPECT_NE(s.find(c.says), std::string::npos) << s;
    EXPECT_NE(s.find("不会改变下一期"), std::string::npos) << s;
  }
  ChiSquaredResult consistent;
  consistent.verdict = Verdict::Consistent;
  EXPECT_EQ(u8(verdictSentence(consistent)).find("不相符"), std::string::npos);
  // 相符 is no proof; over a short range real differences can hide.
  EXPECT_NE(u8(verdictSentence(consistent)).find("没有显示开奖不公平的迹象"), std::string::npos);
  EXPECT_EQ(u8(verdictSentence(consistent)).find("只是正常的随机起伏"), std::string::npos);
  EXPECT_EQ(u8(verdictSentence(consistent, 1000)).find("范围较短"), std::string::npos);
  EXPECT_NE(u8(verdictSentence(consistent, 100)).find("范围较短"), std::string::npos);
}

TEST(Analysis, PairsMostOftenTogether) {
  const Analysis a = analyse(fixture(), Scope::Special);  // pairs are always among the seven
  ASSERT_EQ(a.pairs.size(), kPairListLength);
  struct P {
    int first, second, count;
  };
  const P top[] = {{1, 2, 3}, {1, 10, 3}, {1, 3, 2}, {2, 3, 2}, {2, 10, 2}, {3, 10, 2}, {5, 6, 2}, {1, 4, 1}};
  for (std::size_t i = 0; i < std::size(top); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.pairs[i].first, top[i].first);
    EXPECT_EQ(a.pairs[i].second, top[i].second);
    EXPECT_EQ(a.pairs[i].count, top[i].count);
  }
  EXPECT_EQ(a.pairsTiedBeyond, 87);  // 110 pairs came out together once, 23 of them listed
  EXPECT_DOUBLE_EQ(a.expectedPerPair, 6.0 * 42 / (49 * 48));
  // One draw: 21 pairs, all listed, none left out.
  const auto draws = fixture();
  const Analysis one = analyse(lastDraws(draws, 1), Scope::Special);
  EXPECT_EQ(one.pairs.size(), 21u);
  EXPECT_EQ(one.pairsTiedBeyond, 0);
}

TEST(AnalysisTables, CsvIsUtf8WithByteOrderMarkByteForByte) {
  const auto draws = fixture();
  const Analysis a = analyse(lastDraws(draws, 2), Scope::Special);
  const std::string gaps = csvText(buildTable(a, TableId::Gaps));
  ASSERT_EQ(gaps.substr(0, 3), "\xEF\xBB\xBF");
  std::string expected = "\xEF\xBB\xBF号码,出现次数,当前遗漏,最大遗漏,平均遗漏\r\n";
  for (int n = 1; n <= 49; ++n) {
    const std::string num = text::twoDigits(n);
    if (n == 10) expected += "10,1,1,1,0.50\r\n";       // drawn first, missing since
    else if (n == 20) expected += "20,1,0,1,0.50\r\n";  // drawn last
    else expected += num + ",0,2,2,2.00\r\n";
  }
  EXPECT_EQ(gaps, expected);

  const std::string hotCold = "\xEF\xBB\xBF名次,热号,次数,冷号,次数\r\n1,10,1,01,0\r\n2,20,1,02,0\r\n3,01,0,03,0\r\n";
  EXPECT_EQ(csvText(buildTable(a, TableId::HotCold)).substr(0, hotCold.size()), hotCold);
  // Fields with commas, quotes or line breaks are quoted, quotes doubled.
  Table t{"x", {text::gbk("名称"), "b"}, {{"a,b", "say \"hi\""}, {"line\r\nbreak", "plain"}}};
  EXPECT_EQ(csvText(t), "\xEF\xBB\xBF名称,b\r\n\"a,b\",\"say \"\"hi\"\"\"\r\n\"line\r\nbreak\",plain\r\n");
  EXPECT_EQ(tabText(t), text::gbk("名称") + "\tb\r\na,b\tsay \"hi\"\r\nline\r\nbreak\tplain\r\n");
}

TEST(AnalysisTables, TitlesAndNumberForms) {
  const auto draws = fixture();
  EXPECT_EQ(u8(rangeTitle(analyse(lastDraws(draws, 3), Scope::Special), 3)), "最近3期（2020004期至2020006期），特码");
  EXPECT_EQ(u8(rangeTitle(analyse(lastDraws(draws, 100), Scope::AllSeven), 100)),
            "全部6期（2020001期至2020006期），全部七码");
  // Asking for as many draws as the history holds is the whole history.
  EXPECT_EQ(u8(rangeTitle(analyse(lastDraws(draws, 6), Scope::Special), 6, draws.size())),
            "全部6期（2020001期至2020006期），特码");
  EXPECT_EQ(u8(rangeTitle(analyse(lastDraws(draws, 5), Scope::Special), 5, draws.size())),
            "最近5期（2020002期至2020006期），特码");
  EXPECT_EQ(u8(rangeFileName(analyse(lastDraws(draws, 5), Scope::AllSeven), 5, draws.size())),
            "最近5期_2020002-2020006_全部七码");
  EXPECT_EQ(pValueText(0.00001), "<0.0001");
  EXPECT_EQ(pValueText(0.02637), "0.0264");
  EXPECT_EQ(decimal(4.0 / 3), "1.33");
  for (const auto& name : tableNames()) EXPECT_TRUE(tableNamed(name).has_value()) << name;
  EXPECT_FALSE(tableNamed("nope").has_value());
}

TEST(CliAnalyze, ReportCsvAndErrors) {
  using corvanta::testing::runCli;
  corvanta::testing::TempDir dir;
  std::string plain;
  for (const char* l : kLines) plain += text::gbk(l) + "\r\n";
  const std::string file = (dir / "records").string();
  ASSERT_TRUE(text::writeFileAtomically(file, records::rc4(records::defaultPassPhrase(), plain)));

  // The fixture's cut line 5 is left out and named: the report is of the six
  // whole draws, and the status says the file is damaged.
  int status = -1;
  const std::string report = runCli("analyze " + file, &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(corvanta::testing::runCliErrors("analyze " + file)
                .find(file + " is damaged: 1 line is not a whole draw and is left out (line 5); 6 whole draws read"),
            std::string::npos);
  EXPECT_EQ(report.substr(0, report.find('\n')), "走势分析：全部6期（2020001期至2020006期），特码");
  for (const char* part : {"【冷热】", "最热：10（3次，期望0.12） 20（2次，期望0.12） 49（1次，期望0.12）", "【遗漏】",
                           "10\t3\t1\t1\t0.75", "【属性分布】", "波色\t蓝波\t16\t5\t1.96", "【检验】",
                           "49个号码\t108.33\t48\t", "样本不足"})
    EXPECT_NE(report.find(part), std::string::npos) << part;
  // UTF-8 with LF line ends; GBK with the CR LF of the program's files.
  EXPECT_EQ(report.find('\r'), std::string::npos);
  EXPECT_EQ(corvanta::testing::lfLines(runCli("analyze " + file + " --gbk")), text::gbk(report));

  const Analysis last2 = analyse(lastDraws(fixture(), 2), Scope::AllSeven);
  EXPECT_EQ(runCli("analyze " + file + " --last 2 --all-seven --csv pairs", &status),
            csvText(buildTable(last2, TableId::Pairs), text::gbk("同出：最近2期（2020005期至2020006期），全部七码")));
  EXPECT_EQ(status, 1);

  // The pass phrase of a settings file: another phrase reads no draws. A
  // wrong command line is status 2, a file that fails status 1.
  ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.ini", text::gbk("[开奖记录参数]\r\n记录文件密钥=abc\r\n")));
  struct Bad {
    std::string args;
    int status;
  };
  const Bad bad[] = {{"analyze " + file + " --ini " + (dir / "Corvanta.ini").string(), 1},
                     {"analyze " + (dir / "missing").string(), 1},
                     {"analyze " + file + " --last 0", 2},
                     {"analyze " + file + " --last x", 2},
                     {"analyze " + file + " --csv nope", 2},
                     {"analyze " + file + " --last", 2},
                     {"analyze", 2}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.args);
    EXPECT_EQ(runCli(b.args, &status), "");
    EXPECT_EQ(status, b.status);
  }
}

// A history whose number range widens part way: 47 draws of a game of 01..47
// (period 2001001..), then 49 draws of 01..49. In each stretch the special
// numbers run through the whole range once (the highest first) and the seven
// numbers of draw k are the seven before it around the range, so every number
// came out exactly as often as the draws that could hold it lead one to expect.
records::DrawRecordStore widenedStore() {
  records::DrawRecordStore store;
  int period = 0;
  for (int top : {47, 49})
    for (int k = 0; k < top; ++k) {
      std::string line;
      char head[32];
      std::snprintf(head, sizeof head, "2001%03d 200103%02d", ++period, k % 28 + 1);
      line = head;
      // The first draw of each stretch holds its highest number.
      for (int j = 1; j <= 7; ++j) {
        char num[8];
        std::snprintf(num, sizeof num, " %02d", (k + top - 8 + j) % top + 1);
        line += num;
      }
      store.push_back(text::gbk(line + " 鼠 金"));
    }
  return store;
}

TEST(Analysis, NumberRangeWidensWhereAHigherNumberFirstAppears) {
  const auto draws = parseDraws(widenedStore());
  ASSERT_EQ(draws.size(), 96u);
  EXPECT_EQ(draws[0].top, 47);
  EXPECT_EQ(draws[46].top, 47);
  EXPECT_EQ(draws[47].top, 49);

  for (Scope scope : {Scope::Special, Scope::AllSeven}) {
    SCOPED_TRACE(static_cast<int>(scope));
    const Analysis a = analyse(draws, scope);
    const double per = scope == Scope::Special ? 1 : 7;
    // Each draw adds its own chance: 47 draws at 1/47 and 49 at 1/49 for 01..47, only the later ones for 48, 49.
    EXPECT_NEAR(a.numbers[1].expected, per * 2, 1e-9);
    EXPECT_NEAR(a.numbers[49].expected, per, 1e-9);
    EXPECT_EQ(a.numbers[49].possible, 49);
    EXPECT_EQ(a.numbers[47].possible, 96);
    // Observed equals expected for every number: nothing to see, whatever the range change.
    EXPECT_NEAR(a.tests[0].result.statistic, 0, 1e-9);
    EXPECT_EQ(a.tests[0].result.degreesOfFreedom, 48);
    double expected = 0, observed = 0;
    for (const auto& d : a.distributions) {
      expected = observed = 0;
      for (const auto& c : d.classes) expected += c.expected, observed += c.observed;
      EXPECT_NEAR(expected, per * 96, 1e-9);
      EXPECT_EQ(observed, per * 96);
    }
    // Tails: 0尾 holds 10 20 30 40 (4 numbers) in both games, 9尾 holds 09..39 and, in 01..49, 49.
    const auto& tail = a.distributions[static_cast<int>(Attribute::Tail)].classes;
    EXPECT_NEAR(tail[0].expected, per * (47 * 4.0 / 47 + 49 * 4.0 / 49), 1e-9);
    EXPECT_NEAR(tail[9].expected, per * (47 * 4.0 / 47 + 49 * 5.0 / 49), 1e-9);
    EXPECT_NEAR(tail[9].size, (47 * 4.0 + 49 * 5.0) / 96, 1e-12);
    // The cold list is no list of the numbers that were not yet in the game.
    for (const auto& r : a.cold.entries) EXPECT_LT(r.number, 48);
  }
  // Gaps count only the draws that could hold the number: 48 was the special
  // number of the last draw; before that it missed 48 draws, not 95.
  const Analysis special = analyse(draws, Scope::Special);
  EXPECT_EQ(special.draws[95].special(), 48);
  EXPECT_EQ(special.numbers[48].currentGap, 0);
  EXPECT_EQ(special.numbers[48].longestGap, 48);
  EXPECT_DOUBLE_EQ(special.numbers[48].averageGap, 24.0);
  EXPECT_EQ(special.trendCell(0, 47), -1);  // not yet in the game: no gap
  EXPECT_EQ(special.trendCell(47, 47), 1);  // the first draw of 01..49 did not hold it as the special
  const Table trend = buildTable(special, TableId::Trend);
  EXPECT_EQ(trend.rows[0][2 + 47], "");
  const Table gaps = buildTable(analyse(lastDraws(draws, 96).first(47), Scope::Special), TableId::Gaps);
  EXPECT_EQ(gaps.rows[48], (std::vector<std::string>{"49", "0", "-", "-", "-"}));

  // The page says which draws had which range and how they were counted; the CLI report too.
  const std::string note = u8(rangeNote(special));
  EXPECT_NE(note.find("2001001期至2001047期（47期）开01至47，2001048期至2001096期（49期）开01至49"), std::string::npos)
      << note;
  EXPECT_NE(note.find("按各期自己的号码范围计算"), std::string::npos);
  EXPECT_NE(u8(reportText(special, 0)).find(note), std::string::npos);
  // A pair with 48 or 49 is expected only in the draws that could hold it.
  EXPECT_NEAR(special.expectedPairCount(1, 2), 47 * 42.0 / (47 * 46) + 49 * 42.0 / (49 * 48), 1e-12);
  EXPECT_NEAR(special.expectedPairCount(2, 48), 49 * 42.0 / (49 * 48), 1e-12);
  EXPECT_EQ(u8(rangeNote(analyse(lastDraws(draws, 40), Scope::Special))), "");
  EXPECT_NE(u8(rangeNote(analyse(std::span(draws).first(47), Scope::Special))).find("只开01至47"), std::string::npos);
}

// The one-pass trend texts are byte for byte the table's own tab and CSV
// forms: cells not yet in the game (empty), hits (class names in GBK, or as
// UTF-8 CSV fields), gaps, a title, and no draws at all.
TEST(AnalysisTables, TrendTextsInOnePassEqualTheTablesForms) {
  const auto widened = parseDraws(widenedStore());
  const std::vector<Draw> none;
  for (const auto* draws : {&widened, &none}) {
    for (Scope scope : {Scope::Special, Scope::AllSeven}) {
      SCOPED_TRACE(draws->size() * 10 + static_cast<int>(scope));
      const Analysis a = analyse(*draws, scope);
      const Table t = buildTable(a, TableId::Trend);
      EXPECT_EQ(trendTabText(a), tabText(t));
      EXPECT_EQ(trendTabText(a, "\n"), text::replaceAll(tabText(t), "\r\n", "\n"));
      EXPECT_EQ(trendTabTextUtf8(a, "\n"), text::utf8(text::replaceAll(tabText(t), "\r\n", "\n")));
      EXPECT_EQ(trendCsvText(a), csvText(t));
      const std::string title = text::gbk("走势图：全部，\"特码\"");
      EXPECT_EQ(trendCsvText(a, title), csvText(t, title));
    }
  }
  const Analysis a = analyse(widened, Scope::Special);
  EXPECT_NE(trendTabText(a).find("\t\t"), std::string::npos);  // an empty cell of a number not yet in the game
}

TEST(Analysis, ShortOrLikelyStretchesBelowTheNextRangeAreNoRangeOfTheirOwn) {
  // The first draws of a game of 01..49 keep below 49 by chance for a while:
  // that is no narrower game. 29 draws without 48 and 49 are too few to say;
  // 60 are enough, but not when the stretch only lacks its highest number 49
  // and a fair draw of 01..49 keeps below it that long one time in ten thousand or more.
  struct Case {
    int lowDraws, low;
    int expectedTop;
  };
  for (const Case& c : {Case{29, 47, 49}, Case{60, 47, 47}, Case{40, 48, 49}, Case{80, 48, 48}}) {
    SCOPED_TRACE(c.lowDraws);
    std::vector<Draw> draws(static_cast<std::size_t>(c.lowDraws) + 10);
    for (std::size_t i = 0; i < draws.size(); ++i) {
      const int top = i < static_cast<std::size_t>(c.lowDraws) ? c.low : 49;
      draws[i].numbers = {1, 2, 3, 4, 5, 6, static_cast<std::uint8_t>(top)};
    }
    assignNumberRanges(draws);
    EXPECT_EQ(draws.front().top, c.expectedTop);
    EXPECT_EQ(draws.back().top, 49);
  }
  // The latest stretch too: a few draws that keep below 49 are still draws of 01..49.
  std::vector<Draw> few(5);
  for (auto& d : few) d.numbers = {1, 2, 3, 4, 5, 6, 37};
  assignNumberRanges(few);
  EXPECT_EQ(few.back().top, 49);
}

TEST(Analysis, ZodiacAndElementOfTheDrawsOwnLunarYear) {
  // The lunar year 2025 began on 2025-01-29: the draw of 01-28 is of the year
  // of the dragon (01 龙, 02 兔), the draw of 01-30 of the snake (01 蛇, 02 龙).
  // 02's element is 2023's nayin 金 in 2024 and 2024's 火 in 2025.
  const records::DrawRecordStore store{text::gbk("2025010 20250128 02 13 25 37 03 04 01 龙 火"),
                                       text::gbk("2025011 20250130 02 13 25 37 03 04 01 蛇 火")};
  const auto draws = parseDraws(store);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].lunarYear, 2024);
  EXPECT_EQ(draws[1].lunarYear, 2025);
  const auto animal = [](int a) { return u8(model::animalName(a)); };
  const auto element = [](int e) { return u8(model::elementName(static_cast<model::Element>(e))); };
  EXPECT_EQ(animal(draws[0].zodiacOf(2)), "兔");
  EXPECT_EQ(animal(draws[1].zodiacOf(2)), "龙");
  EXPECT_EQ(animal(draws[0].zodiacOf(13)), "龙");
  EXPECT_EQ(animal(draws[1].zodiacOf(13)), "蛇");
  EXPECT_EQ(element(draws[0].elementOf(2)), "金");
  EXPECT_EQ(element(draws[1].elementOf(2)), "火");
  EXPECT_TRUE(storedClassDisagreements(draws).empty());

  // All seven numbers: 02 13 25 37 01 are the year's animal or the one before.
  const Analysis all = analyse(draws, Scope::AllSeven);
  const auto& zodiac = all.distributions[static_cast<int>(Attribute::Zodiac)].classes;
  EXPECT_EQ(zodiac[4].observed, 4 + 1);  // 龙: 13 25 37 01 of the first draw, 02 of the second
  EXPECT_EQ(zodiac[5].observed, 4);      // 蛇: 13 25 37 01 of the second draw
  EXPECT_EQ(zodiac[3].observed, 2);      // 兔: 02 of the first draw, 03 of the second
  // Class sizes of each year: 龙 has 5 numbers in 2024 and 4 in 2025.
  EXPECT_DOUBLE_EQ(zodiac[4].size, 4.5);
  EXPECT_NEAR(zodiac[4].expected, 7 * (5.0 / 49 + 4.0 / 49), 1e-12);

  // The special number follows its stored field, as the records grid shows
  // it, even where the field disagrees with the rule; the disagreement is reported.
  const records::DrawRecordStore odd{text::gbk("2025012 20250201 02 13 25 37 03 04 01 马 土")};
  const auto oddDraws = parseDraws(odd);
  EXPECT_EQ(animal(oddDraws[0].zodiacOf(1)), "马");
  EXPECT_EQ(element(oddDraws[0].elementOf(1)), "土");
  EXPECT_EQ(storedClassDisagreements(oddDraws), (std::vector<std::string>{"2025012"}));
  const Analysis special = analyse(oddDraws, Scope::Special);
  const auto& names = trendColumnNames();
  const auto horse = std::find(names.begin(), names.end(), text::gbk("马")) - names.begin();
  EXPECT_EQ(special.trendCell(0, static_cast<int>(horse)), 0);
}

TEST(Analysis, BundledHistoriesFollowTheLunarYearRule) {
  // The history shipped in data/ and the one the site serves (encrypted): every
  // stored 特肖 and 五行 is the rule's for the draw's lunar year.
  const auto plain = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "data/draws.txt");
  const auto site = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
  ASSERT_TRUE(plain && site);
  for (const auto& store :
       {records::splitRecordText(*plain), records::decodeRecordFile(*site, records::defaultPassPhrase())}) {
    std::size_t skipped = 0;
    const auto draws = parseDraws(store, &skipped);
    EXPECT_GT(draws.size(), 4000u);
    EXPECT_EQ(skipped, 0u);
    EXPECT_EQ(storedClassDisagreements(draws), std::vector<std::string>{});
    // The game widened twice: 01..45 at first, 01..47 from 1996047, 01..49 from 2002053.
    const Analysis a = analyse(draws, Scope::Special);
    ASSERT_EQ(a.spans.size(), 3u);
    EXPECT_EQ(a.spans[0].top, 45);
    EXPECT_EQ(a.spans[1].firstPeriod, "1996047");
    EXPECT_EQ(a.spans[1].top, 47);
    EXPECT_EQ(a.spans[2].firstPeriod, "2002053");
    // 2025132's special 46 is 猴 in the trend grid, as in its record.
    const auto& names = trendColumnNames();
    const auto monkey = std::find(names.begin(), names.end(), text::gbk("猴")) - names.begin();
    for (std::size_t r = 0; r < a.drawCount(); ++r)
      if (a.draws[r].period == "2025132") EXPECT_EQ(a.trendCell(r, static_cast<int>(monkey)), 0);
  }
}

TEST(Analysis, OverallVerdictHoldsItsErrorRateOverTheTestsTogether) {
  struct Case {
    std::vector<double> p, adjusted;
  };
  for (const Case& c : {Case{{0.01, 0.04, 0.03, 0.5}, {0.04, 0.09, 0.09, 0.5}}, Case{{0.3, 0.2}, {0.4, 0.4}},
                        Case{{0.9}, {0.9}}, Case{{}, {}}}) {
    const auto got = holmAdjusted(c.p);
    ASSERT_EQ(got.size(), c.adjusted.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.adjusted[i], 1e-12);
  }

  // A fair-looking history of 1,000 draws (a fixed random one) against one
  // whose special number is 01 one draw in five.
  auto history = [](bool biased) {
    std::mt19937 random(7);
    std::vector<Draw> draws;
    for (int i = 0; i < 1000; ++i) {
      Draw d;
      d.period = std::to_string(2000000 + i);
      d.lunarYear = 2018;
      std::array<int, 49> pool;
      for (int n = 0; n < 49; ++n) pool[n] = n + 1;
      for (int k = 0; k < 7; ++k) std::swap(pool[k], pool[k + random() % (49 - k)]);
      if (biased && i % 5 == 0 && std::find(pool.begin(), pool.begin() + 7, 1) == pool.begin() + 7) pool[6] = 1;
      for (int k = 0; k < 7; ++k) d.numbers[k] = static_cast<std::uint8_t>(pool[k]);
      draws.push_back(d);
    }
    return draws;
  };
  const Analysis fair = analyse(history(false), Scope::Special);
  const Analysis biased = analyse(history(true), Scope::Special);
  EXPECT_EQ(fair.overall.tested, 8);
  EXPECT_EQ(fair.overall.verdict, Verdict::Consistent);
  EXPECT_EQ(biased.overall.verdict, Verdict::Inconsistent);
  EXPECT_GE(biased.overall.rejected, 1);
  for (const auto& t : biased.tests) EXPECT_GE(t.holmP, t.result.pValue);
  const std::string yes = u8(overallSentence(fair)), no = u8(overallSentence(biased));
  EXPECT_NE(yes.find("没有显示开奖不公平的迹象"), std::string::npos) << yes;
  EXPECT_NE(yes.find("95%"), std::string::npos) << yes;
  EXPECT_EQ(yes.find("范围较短"), std::string::npos) << yes;
  EXPECT_NE(no.find("不相符"), std::string::npos) << no;
  EXPECT_NE(no.find("不到5%"), std::string::npos) << no;
  // Over a short range the sentences say that it can hide real differences.
  const auto shortRange = history(false);
  const Analysis last = analyse(std::span(shortRange).last(300), Scope::Special);
  EXPECT_NE(u8(overallSentence(last)).find("范围较短"), std::string::npos);
  // Too few draws for every test: no verdict either way.
  EXPECT_EQ(analyse(std::span(shortRange).last(10), Scope::Special).overall.verdict, Verdict::TooFewDraws);
  // The tests table ends with the overall verdict.
  const Table t = buildTable(fair, TableId::Tests);
  ASSERT_EQ(t.rows.size(), 9u);
  EXPECT_EQ(u8(t.rows[8][0]), "综合结论");
  EXPECT_EQ(u8(t.rows[8][4]), "相符");
  EXPECT_EQ(t.rows[8][5], overallSentence(fair));
}

}  // namespace
