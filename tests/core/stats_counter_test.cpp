// The statistics counter: the report byte for byte, its edge cases, and the
// fast counter against the step-by-step reference on many generated inputs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/NumberModel.h"
#include "stats/StatisticsCounter.h"
#include "stats/Vocabulary.h"
#include "stats_reference.h"
#include "support/StatsInputs.h"
#include "text/Gbk.h"

namespace {

using corvanta::stats::statisticsReport;
using corvanta::testing::referenceReport;
using corvanta::text::gbk;
using corvanta::text::utf8;

std::string report(const std::string& utf8Input, bool filter = true) {
  return utf8(statisticsReport(gbk(utf8Input), filter));
}

std::string numbersFrom(int from, int to) {
  std::string s;
  for (int n = from; n <= to; ++n) s += corvanta::text::twoDigits(n) + " ";
  return s;
}

TEST(StatisticsReport, NumbersOnlyGiveTheNumberSectionAlone) {
  EXPECT_EQ(report("01 01 02"),
            "【综合统计】(总次数:３次)\r\n"
            "〖００次〗" +
                numbersFrom(3, 49) +
                " (共４７码)\r\n"
                "〖０１次〗02  (共１码)\r\n"
                "〖０２次〗01  (共１码)\r\n");
}

TEST(StatisticsReport, EmptyInputListsEveryNumberAsZero) {
  const std::string expected = "【综合统计】(总次数:０次)\r\n〖００次〗" + numbersFrom(1, 49) + " (共４９码)\r\n";
  EXPECT_EQ(report(""), expected);
  EXPECT_EQ(report("没有号码的文字 5"), expected);
}

TEST(StatisticsReport, HalfWaveAndWaveTokens) {
  const std::string redOdd = "01 07 13 19 23 29 35 45 ";
  const std::string redEven = "02 08 12 18 24 30 34 40 46 ";
  std::string zero;
  for (int n = 1; n <= 49; ++n) {
    const auto t = corvanta::text::twoDigits(n) + " ";
    if (redOdd.find(t) == std::string::npos && redEven.find(t) == std::string::npos) zero += t;
  }
  EXPECT_EQ(report("红单 红"),
            "【综合统计】(总次数:２５次)\r\n"
            "〖００次〗" +
                zero +
                " (共３２码)\r\n"
                "〖０１次〗" +
                redEven +
                " (共９码)\r\n"
                "〖０２次〗" +
                redOdd +
                " (共８码)\r\n"
                "\r\n【波色统计】(总次数:１次)\r\n〖００次〗绿 蓝 \r\n〖０１次〗红 \r\n"
                "\r\n【半波统计】(总次数:１次)\r\n〖００次〗红双 蓝单 蓝双 绿单 绿双 \r\n〖０１次〗红单 \r\n");
}

TEST(StatisticsReport, GroupMarksPadCountsBelowTen) {
  EXPECT_EQ(utf8(corvanta::stats::groupMark(0)), "〖００次〗");
  EXPECT_EQ(utf8(corvanta::stats::groupMark(9)), "〖０９次〗");
  EXPECT_EQ(utf8(corvanta::stats::groupMark(10)), "〖１０次〗");
  EXPECT_EQ(utf8(corvanta::stats::groupMark(125)), "〖１２５次〗");
  std::string tenTimes;
  for (int i = 0; i < 10; ++i) tenTimes += "07 ";
  EXPECT_NE(report(tenTimes).find("〖１０次〗07  (共１码)\r\n"), std::string::npos);
}

struct Case {
  const char* input;
  bool filter;
  std::vector<const char*> present;
  std::vector<const char*> absent;
};

TEST(StatisticsReport, EdgeCases) {
  const std::vector<Case> cases = {
      {"0101", true, {"〖０１次〗10  (共１码)", "〖０２次〗01  (共１码)"}, {}},
      {"111", true, {"(总次数:１次)", "〖０１次〗11  (共１码)"}, {}},
      {"2018", true, {"〖０１次〗01 18 20  (共３码)"}, {}},
      {"100", true, {"〖０１次〗10  (共１码)"}, {}},
      {"０５", true, {"〖０１次〗05  (共１码)"}, {}},
      {"龍", true, {"〖０１次〗07 19 31 43  (共４码)", "【生肖统计】(总次数:１次)", "〖０１次〗龙 \r\n"}, {}},
      {"３余０", true, {"(共１６码)", "〖０１次〗03 06 09 12 15 18 21 24 27 30 33 36 39 42 45 48"}, {"模三类"}},
      {"3余0", true, {"【模三类统计】(总次数:１次)\r\n〖００次〗3余1 3余2 \r\n〖０１次〗3余0 \r\n"}, {}},
      {"０尾", true, {"【尾数统计】(总次数:１次)", "〖０１次〗0尾 \r\n"}, {}},
      {"红单", true, {"【半波统计】(总次数:１次)", "〖０１次〗红单 \r\n"}, {"波色统计", "【单双统计】"}},
      {"1合尾", true, {"【合尾统计】", "〖０１次〗1合尾 \r\n"}, {"合数统计"}},
      {"11合", true, {"【合数统计】(总次数:１次)", "〖０１次〗11合 \r\n"}, {}},
      {"01合", true, {"【合数统计】(总次数:１次)", "〖０１次〗1合 \r\n", "〖０１次〗01 10  (共２码)"}, {}},
      // 11合, 12合 and 13合 are all counted before any is deleted: the 13合
      // that deleting 11合 makes is not counted.
      {"1311合合", true, {"【合数统计】(总次数:１次)", "〖０１次〗11合 \r\n"}, {"〖０１次〗11合 13合"}},
      {"大尾", true, {"【尾数大小统计】"}, {"【大小统计】"}},
      {"合大", true, {"【合数大小统计】"}, {"【大小统计】"}},
      {"大单", true, {"【半单双统计】"}, {"【大小统计】", "【单双统计】"}},
      // 0尾 is expanded before 3余0 in the number section; the class sections count both names.
      {"3余0尾", true, {"〖０１次〗10 20 30 40  (共４码)", "〖０１次〗0尾 \r\n", "〖０１次〗3余0 \r\n"}, {}},
      {"(2018001期)05", true, {"(总次数:１次)", "〖０１次〗05  (共１码)"}, {}},
      // The euro sign is the single byte 0x80: the 1 after it starts a number.
      {"€12 12", true, {"(总次数:２次)", "〖０２次〗12  (共１码)"}, {}},
      {"€(12)€(12)13", true, {"(总次数:１次)", "〖０１次〗13  (共１码)"}, {}},
      {"(2018001期)05", false, {"(总次数:５次)", "〖０１次〗05 18 20  (共３码)", "〖０２次〗01  (共１码)"}, {}},
      {"【综合统计】(总次数:３次)\r\n〖０１次〗02  (共１码)", true, {"(总次数:１次)", "〖０１次〗02  (共１码)"}, {}},
  };
  for (const auto& c : cases) {
    const std::string r = report(c.input, c.filter);
    for (const char* p : c.present) EXPECT_NE(r.find(p), std::string::npos) << c.input << " lacks " << p << "\n" << r;
    for (const char* a : c.absent) EXPECT_EQ(r.find(a), std::string::npos) << c.input << " has " << a << "\n" << r;
  }
}

TEST(StatisticsReport, SectionsAreSeparatedByExactlyOneEmptyLine) {
  const std::string r = report("鼠 金 红单 3余1");
  EXPECT_EQ(r.find("\r\n\r\n\r\n"), std::string::npos);
  EXPECT_NE(r.find("\r\n\r\n【五行统计】"), std::string::npos);
  EXPECT_EQ(r.find("波色统计"), std::string::npos);
  EXPECT_EQ(r.substr(r.size() - 2), "\r\n");
}

TEST(StatisticsReport, StopsAtAZeroByte) {
  const std::string withZero = gbk("01 02") + std::string(1, '\0') + gbk(" 03");
  EXPECT_EQ(statisticsReport(withZero, true), statisticsReport(gbk("01 02"), true));
}

// 0x80 (the euro sign as GBK gives it) and 0xFF are characters of one byte:
// the digits after them are counted.
TEST(StatisticsReport, SingleByteEuroAndFFDoNotSwallowTheNextDigit) {
  EXPECT_EQ(statisticsReport(gbk("€12 12"), true), statisticsReport(gbk("12 12"), true));
  EXPECT_EQ(statisticsReport("\xFF"
                             "12 12",
                             false),
            statisticsReport(gbk("12 12"), false));
}

// Pieces the generated inputs are made of: every token, numbers, traditional
// and full-width forms, brackets of every pair, overlapping tokens, text the
// counter ignores, and stray bytes.
std::vector<std::string> pieces() {
  std::vector<std::string> p;
  for (const auto& e : corvanta::stats::expansions()) p.push_back(e.token);
  for (int n = 0; n <= 52; ++n) p.push_back(corvanta::text::twoDigits(n));
  for (const char* s :
       {"0",    "1",    "2",     "3",      "4",    "5",   "9",           " ",           " ",          " ",
        "\r\n", "龍",   "馬",    "雞",     "豬",   "紅",  "綠",          "藍",          "頭",         "單",
        "雙",   "餘",   "０",    "１",     "２",   "３",  "４",          "５",          "９",         "　",
        "～",   "Ａ",   "【",    "】",     "（",   "）",  "〔",          "〕",          "(",          ")",
        "[",    "]",    "{",     "}",      "<",    ">",   "《",          "》",          "〖",         "〗",
        "〈",   "〉",   "［",    "］",     "｛",   "｝",  "「",          "」",          "『",         "』",
        "期",   "特码", "1合单", "3余0尾", "0101", "111", "(2018001期)", "(2018002期)", "〖０１次〗", "【综合统计】",
        "合尾", "头单", "余",    "尾",     "大小", "单双"})
    p.push_back(gbk(s));
  p.push_back("\xA1\xEE");
  p.push_back("\x81");
  p.push_back("\xFF");
  p.push_back("\x80");
  return p;
}

std::string generate(std::mt19937& rng, const std::vector<std::string>& p, int maxPieces) {
  std::uniform_int_distribution<int> count(0, maxPieces);
  std::uniform_int_distribution<std::size_t> pick(0, p.size() - 1);
  std::string s;
  for (int k = count(rng); k > 0; --k) s += p[pick(rng)];
  return s;
}

TEST(StatisticsReport, MatchesTheStepByStepCounterOnGeneratedInputs) {
  const auto p = pieces();
  std::mt19937 rng(20180216);
  for (int i = 0; i < 1500; ++i) {
    const std::string input = generate(rng, p, i < 1000 ? 12 : 60);
    for (bool filter : {true, false}) {
      ASSERT_EQ(statisticsReport(input, filter), referenceReport(input, filter))
          << "input (UTF-8): " << utf8(input) << " filter " << filter;
    }
  }
}

TEST(StatisticsReport, MatchesTheStepByStepCounterOnRepeatedTokens) {
  // Long runs of the same few tokens, as the token buttons compose them.
  std::mt19937 rng(7);
  std::vector<std::string> few;
  for (const char* s :
       {"01 ", "红 ", "红单 ", "3余1 ", "11合 ", "1合 ", "单", "双", "大", "尾", "0", "1", "(1期)", "(2期)"})
    few.push_back(gbk(s));
  for (int i = 0; i < 200; ++i) {
    const std::string input = generate(rng, few, 200);
    ASSERT_EQ(statisticsReport(input, true), referenceReport(input, true)) << utf8(input);
  }
}

TEST(StatisticsReport, MatchesTheStepByStepCounterOnEveryInputKind) {
  // The kinds the benchmarks time at megabytes, here small enough for the
  // step-by-step counter: nested, unclosed, chained brackets, endless words.
  for (const auto& kind : corvanta::testing::statsInputKinds()) {
    for (std::size_t bytes : {60, 700, 2500}) {
      const std::string input = corvanta::testing::makeStatsInput(kind.kind, bytes);
      for (bool filter : {true, false})
        ASSERT_EQ(statisticsReport(input, filter), referenceReport(input, filter))
            << kind.name << " " << bytes << " bytes, filter " << filter;
    }
  }
}

TEST(StatisticsReport, MatchesTheStepByStepCounterOnManyDistinctWords) {
  // Far more distinct words, and stretches of each section, than the counter
  // keeps at once: words are handed on from a full table and come back
  // later, stretches push each other out of a section's memory. Giant words of
  // random tokens and characters have almost no stretch twice, and make the
  // sections' counting machines run out of budget (the noisy end only after
  // they have read most of the text): those machines read on past it, and
  // the ones whose text leaves their states too often give up and have their
  // sections counted word by word.
  using corvanta::testing::StatsInput;
  for (StatsInput kind :
       {StatsInput::DistinctWords, StatsInput::ShortWords, StatsInput::TokenWord, StatsInput::RandomCharWord,
        StatsInput::DrawLinesNoisyEnd, StatsInput::DigitSuffixWord, StatsInput::FallingDigitsWord,
        StatsInput::TokenWordFallingEnd, StatsInput::DigitSuffixFallingEnd}) {
    std::string input = corvanta::testing::makeStatsInput(kind, 48 << 10);
    // The same words again, so that words handed on earlier come back.
    input += input.substr(0, input.size() / 3);
    ASSERT_EQ(statisticsReport(input, true), referenceReport(input, true)) << static_cast<int>(kind);
    // With full-width digits, so both forms of the text are counted.
    input += gbk("０５ 红单");
    ASSERT_EQ(statisticsReport(input, false), referenceReport(input, false)) << static_cast<int>(kind);
  }
}

TEST(StatisticsReport, WordByWordCountKeepsTheOrderOfDeletions) {
  // The giant word makes the 合数统计 machine give up, so the words after it
  // are counted word by word there: deleting one text can make another ("11合"
  // out of "1211合合" leaves "12合", which must then be deleted too, not
  // counted as "2合"), a text is deleted only after the ones before it, and
  // every name is found without overlapping itself.
  std::string input = corvanta::testing::makeStatsInput(corvanta::testing::StatsInput::FallingDigitsWord, 48 << 10);
  for (const char* word : {"1211合合", "1311合", "131211合合合", "11合12合13合", "1合1合1合", "111合", "10合10合",
                           "9合尾1合", "19合尾合", "0合尾合尾", "1213合", "21合尾合", "1合尾1合尾合", "913合1合"})
    input += " " + gbk(word);
  for (bool filter : {true, false}) ASSERT_EQ(statisticsReport(input, filter), referenceReport(input, filter));
}

TEST(StatisticsReport, CountsWhatAMachineThatGaveUpLeftOnce) {
  // Short words, then falling digits run together: a section's machine gives
  // up in the giant word at the end, where its chain last held nothing some way
  // back. Its counts stand up to that place; the rest of the word and the words
  // after it (full-width digits inside, which some sections read as digits and
  // others as breaks) are counted word by word, nothing twice or left out.
  using corvanta::testing::StatsInput;
  const std::size_t bytes = 48 << 10;
  std::string input = corvanta::testing::makeStatsInput(StatsInput::ShortWords, bytes - bytes / 20) +
                      corvanta::testing::makeStatsInput(StatsInput::FallingDigitsWord, bytes / 20);
  for (const char* word : {"３余１０５合", "１２合尾３余", "０５红单１２", "9合尾０合", "合单１合双", "２头３尾"})
    input += " " + gbk(word);
  // Some short words again, handed on after the giant word.
  input += " " + input.substr(0, input.size() / 16);
  for (bool filter : {true, false}) ASSERT_EQ(statisticsReport(input, filter), referenceReport(input, filter));
}

TEST(StatisticsReport, CountsInAHandedOverBufferAsInACopy) {
  // The command-line tool hands the buffer it read the file into to the
  // count: the text still ends at its first zero byte, and a buffer with no
  // room for the line breaks the count adds gives the same report.
  const auto& table = corvanta::model::standardTable();
  for (std::string input : {gbk("05 红单 (2018001期) 12"), gbk("05 红单") + std::string(1, '\0') + gbk(" 12 蓝双"),
                            std::string(1, '\0') + "05", std::string()}) {
    for (bool filter : {true, false}) {
      std::string exact = input;
      exact.shrink_to_fit();
      EXPECT_EQ(corvanta::stats::statisticsReportOf(std::move(exact), filter, table),
                statisticsReport(input, filter, table))
          << utf8(input);
    }
  }
}

TEST(StatisticsReport, CountsOnSeveralThreadsAtOnceAsAlone) {
  // Counts keep their machines for the next count: counts running at the
  // same time on other threads must neither share them nor mix their counts.
  using corvanta::testing::StatsInput;
  std::vector<std::string> inputs;
  for (StatsInput kind : {StatsInput::DrawLines, StatsInput::Forum, StatsInput::Composed, StatsInput::ShortWords})
    inputs.push_back(corvanta::testing::makeStatsInput(kind, 3000));
  std::vector<std::string> expected;
  for (const auto& input : inputs) expected.push_back(referenceReport(input, true));
  std::vector<int> wrong(inputs.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < inputs.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 40; ++round) {
        const std::size_t k = (t + static_cast<std::size_t>(round)) % inputs.size();
        if (statisticsReport(inputs[k], true) != expected[k]) ++wrong[t];
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(inputs.size(), 0));
}

}  // namespace
