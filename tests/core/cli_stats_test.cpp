#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "stats/StatisticsCounter.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Gbk.h"

namespace {

using corvanta::testing::runCli;

TEST(CliStats, FileOrStandardInputInUtf8OrGbk) {
  using corvanta::stats::statisticsReport;
  using corvanta::text::gbk;
  using corvanta::text::utf8;
  using corvanta::testing::lfLines;
  corvanta::testing::TempDir dir;
  const std::string input = "(2018001期) 01 02 红单 鼠\n";
  const auto utf8File = dir.path() / "in.txt";
  const auto gbkFile = dir.path() / "in-gbk.txt";
  std::ofstream(utf8File, std::ios::binary) << input;
  std::ofstream(gbkFile, std::ios::binary) << gbk(input);

  const std::string filtered = statisticsReport(gbk(input), true);
  EXPECT_EQ(runCli("stats " + utf8File.string()), lfLines(utf8(filtered)));
  EXPECT_EQ(runCli("stats < " + utf8File.string()), lfLines(utf8(filtered)));
  EXPECT_EQ(runCli("stats --gbk " + gbkFile.string()), filtered);
  EXPECT_EQ(runCli("stats --no-bracket-filter " + utf8File.string()), lfLines(utf8(statisticsReport(gbk(input), false))));
  EXPECT_NE(filtered, statisticsReport(gbk(input), false));
}

}  // namespace
