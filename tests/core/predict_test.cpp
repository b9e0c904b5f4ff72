// The date-seeded prediction: seeds, the parts derived from them and the text.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "predict/Prediction.h"
#include "support/RunCli.h"
#include "text/Gbk.h"

namespace {

using namespace corvanta;

// Converts the GBK bytes that the prediction code returns to UTF-8, so results can be compared
// with the UTF-8 literals in this file.
std::string u(const std::string& gbk) { return text::utf8(gbk); }

using corvanta::testing::runCli;

TEST(Prediction, SeedValuesOfTheFirstLunarDayOf2018) {
  // The product is 2018 × 2 × 16 = 64576. The eleven seeds are derived from it.
  EXPECT_EQ(predict::dateProduct(2018, 2, 16), 64576.0);
  const std::array<int, 11> expected{85, 326, 8, 141, 235, 353, 367, 3, 98, 52, 91};
  EXPECT_EQ(predict::seedValues(2018, 2, 16), expected);
}

TEST(Prediction, DatedExamples) {
  struct Case {
    int y, m, d;
    const char *parity, *size;
    std::array<int, 3> heads, tails, slots;
  };
  const Case cases[] = {
      {2018, 2, 16, "单", "大", {3, 1, 0}, {3, 7, 3}, {2, 4, 7}},
      {2018, 1, 1, "双", "大", {0, 3, 3}, {6, 5, 7}, {9, 2, 11}},
      {2000, 12, 31, "双", "小", {4, 4, 0}, {7, 5, 3}, {2, 4, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    const auto p = predict::predictFor(c.y, c.m, c.d);
    EXPECT_EQ(u(p.parity), c.parity);
    EXPECT_EQ(u(p.size), c.size);
    // Heads are the seeds at positions 2 to 4, each taken mod 5. For 2018-02-16 the seeds 8, 141
    // and 235 give 3, 1 and 0.
    EXPECT_EQ(p.heads, c.heads);
    // Tails are the seeds at positions 5 to 7, each taken mod 10. For 2018-02-16 the seeds 353,
    // 367 and 3 give 3, 7 and 3.
    EXPECT_EQ(p.tails, c.tails);
    // Slots are the seeds at positions 8 to 10, each taken mod 12. For 2018-02-16 the seeds 98, 52
    // and 91 give 2, 4 and 7.
    EXPECT_EQ(p.zodiacSlots, c.slots);
  }
}

TEST(Prediction, TextOfOneDateByteForByte) {
  const auto p = predict::predictFor(2018, 2, 16);
  const std::string text = predict::predictionText(p, "Corvanta2018", predict::siteLine("http://example.test"));
  // Lines end in CR LF, the text both starts and ends with an empty line, and slots are padded to
  // two digits.
  EXPECT_EQ(u(text),
            "\r\nCorvanta2018\r\n官方网站：http://example.test\r\n预测时间：2018年2月16日\r\n预测单双：单\r\n"
            "预测大小：大\r\n预测杀头：3 1 0 头\r\n预测杀尾：3 7 3 尾\r\n预测杀肖：02 04 07 肖\r\n\r\n"
            "声明：仅供娱乐研究。\r\n\r\n");
  // The date is written without leading zeros and without a time of day.
  const auto newYear = predict::predictionText(predict::predictFor(2018, 1, 1), "T", "S");
  EXPECT_NE(u(newYear).find("\r\n预测时间：2018年1月1日\r\n"), std::string::npos);
  EXPECT_NE(u(newYear).find("\r\n预测杀肖：09 02 11 肖\r\n"), std::string::npos);
}

TEST(Prediction, SizeAndSlotBoundaries) {
  struct Case {
    int seed;
    const char* size;
    int slot;
  };
  // The cases show how size is decided: a seed mod 49 of 0 to 24 is 小 and 25 to 48 is 大. For
  // example, 1077 mod 49 is 48, which gives 大. A slot is the seed mod 12, with 0 written as 12.
  const Case cases[] = {
      {0, "小", 12}, {24, "小", 12}, {25, "大", 1},  {48, "大", 12},  {49, "小", 1},   {73, "小", 1},
      {74, "大", 2}, {12, "小", 12}, {11, "小", 11}, {1088, "小", 8}, {1087, "小", 7}, {1077, "大", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(u(predict::sizeText(c.seed)), c.size);
    EXPECT_EQ(predict::zodiacSlot(c.seed), c.slot);
  }
  // A date whose slot seed is a multiple of 12 writes slot 12, never 00.
  bool sawTwelve = false;
  for (int d = 1; d <= 31 && !sawTwelve; ++d) {
    const auto g = predict::seedValues(2018, 3, d);
    for (int i = 8; i < 11; ++i) {
      if (g[i] % 12 != 0) continue;
      sawTwelve = true;
      const auto text = u(predict::predictionText(predict::predictFor(2018, 3, d), "T", "S"));
      EXPECT_NE(text.find("12 "), std::string::npos) << text;
      EXPECT_EQ(text.find("00 "), std::string::npos) << text;
    }
  }
  EXPECT_TRUE(sawTwelve);
}

TEST(Prediction, ParityHeadsAndTailsFromSeeds) {
  EXPECT_EQ(u(predict::parityText(0)), "双");
  EXPECT_EQ(u(predict::parityText(85)), "单");
  EXPECT_EQ(predict::headDigit(4), 4);
  EXPECT_EQ(predict::headDigit(5), 0);
  EXPECT_EQ(predict::headDigit(367), 2);
  EXPECT_EQ(predict::tailDigit(9), 9);
  EXPECT_EQ(predict::tailDigit(410), 0);
}

TEST(Prediction, ProductIsTakenInDoublePrecision) {
  // A large date: the product is exact in double precision and truncation adds nothing.
  EXPECT_EQ(predict::dateProduct(2100, 12, 31), 781200.0);
  // Adds 63 to the product and takes the result mod 159, as the expected value on the right shows.
  EXPECT_EQ(predict::seedValue(781200.0, {63, 159}), (781200 + 63) % 159);
}

TEST(CliPredict, PrintsThePredictionText) {
  const std::string expected = predict::predictionText(predict::predictFor(2000, 12, 31), predict::kProgramTitle,
                                                       predict::siteLine("http://site.test"));
  int status = -1;
  EXPECT_EQ(runCli("predict 2000-12-31 --site http://site.test --gbk", &status), expected);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runCli("predict 2000-12-31 --site http://site.test"), corvanta::testing::lfLines(text::utf8(expected)));
  // Refused inputs are a date that does not exist, a date in another format, a missing date and
  // month 13. Each gives empty output and a nonzero status.
  for (const char* bad : {"predict 2019-02-29", "predict 16.2.2018", "predict", "predict 2018-13-01"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(runCli(bad, &status), "");
    EXPECT_NE(status, 0);
  }
}

}  // namespace
