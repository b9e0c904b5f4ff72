#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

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

// A regular file is read in one go, anything else the general way: every way
// in gives the report of the same bytes, also when standard input is a file
// read partly already, and GBK bytes without --gbk.
TEST(CliStats, EveryWayInReadsTheSameBytes) {
  using corvanta::stats::statisticsReport;
  using corvanta::text::gbk;
  using corvanta::text::utf8;
  using corvanta::testing::lfLines;
  corvanta::testing::TempDir dir;
  std::string input;
  for (int i = 0; i < 5000; ++i) input += "(2018" + std::to_string(1000 + i) + "期) 01 02 红单 鼠 (特码 07)\n";
  const std::string skipped = "(2018001期) 49\n";  // read off standard input before the CLI starts
  const auto file = (dir.path() / "in.txt").string();
  const auto gbkFile = (dir.path() / "in-gbk.txt").string();
  std::ofstream(file, std::ios::binary) << input;
  std::ofstream(gbkFile, std::ios::binary) << gbk(skipped + input);
  const std::string report = statisticsReport(gbk(input), true);
  const std::string cli = CORVANTA_CLI;
  const std::pair<std::string, std::string> cases[] = {
      {"stats " + file, lfLines(utf8(report))},
      {"stats - < " + file, lfLines(utf8(report))},
      {"stats < /dev/null", lfLines(utf8(statisticsReport("", true)))},
      {"stats --gbk " + gbkFile, statisticsReport(gbk(skipped + input), true)},
      {"stats " + gbkFile, lfLines(utf8(statisticsReport(gbk(skipped + input), true)))},
  };
  for (const auto& [args, expected] : cases) EXPECT_EQ(runCli(args), expected) << args;
  int status = 0;
  EXPECT_EQ(corvanta::testing::runCliShell("cat " + file + " | " + cli + " stats", &status), lfLines(utf8(report)));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(corvanta::testing::runCliShell("{ dd bs=1 count=" + std::to_string(gbk(skipped).size()) +
                                               " of=/dev/null 2>/dev/null; " + cli + " stats --gbk; } < " + gbkFile,
                                           &status),
            report);
  EXPECT_EQ(status, 0);
}

}  // namespace
