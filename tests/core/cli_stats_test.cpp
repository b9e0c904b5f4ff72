/*
 * Runs corvanta-cli's stats command through runCli and compares what it prints with
 * statisticsReport called directly on the same bytes, behind a table-name heading. The expected
 * text is always built from GBK bytes with CR LF line ends. Without --gbk the CLI's output must
 * equal that text converted to UTF-8 with LF line ends (lfLines). With --gbk it must equal the GBK
 * bytes as they are. The tests cover choosing the table year, the bracket filter, each way the
 * input can arrive, and telling GBK input from UTF-8 input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "model/NumberModel.h"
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
  // The same text goes into two files, once as UTF-8 and once as GBK, in binary mode so no line
  // end is translated.
  std::ofstream(utf8File, std::ios::binary) << input;
  std::ofstream(gbkFile, std::ios::binary) << gbk(input);

  // 2018 chosen: the heading, then the report as it always was.
  const std::string heading = gbk("号码表：2018年（狗年）号码表\r\n");
  // statisticsReport is given GBK bytes, so every expectation starts from gbk(input) whichever
  // encoding the CLI reads.
  const std::string filtered = heading + statisticsReport(gbk(input), true);
  EXPECT_EQ(runCli("stats --year 2018 " + utf8File.string()), lfLines(utf8(filtered)));
  EXPECT_EQ(runCli("stats --year 2018 < " + utf8File.string()), lfLines(utf8(filtered)));
  // Checks the --year=2018 spelling too; with --gbk the output is compared byte for byte, CR LF
  // included.
  EXPECT_EQ(runCli("stats --gbk --year=2018 " + gbkFile.string()), filtered);
  EXPECT_EQ(runCli("stats --year 2018 --no-bracket-filter " + utf8File.string()),
            lfLines(utf8(heading + statisticsReport(gbk(input), false))));
  // Guards the previous check: if the filter flag changed nothing for this input, the
  // --no-bracket-filter case would prove nothing.
  EXPECT_NE(filtered, heading + statisticsReport(gbk(input), false));
}

// The animal and element words count the numbers of the table chosen, as the window's counter does.
TEST(CliStats, AnimalsAndElementsFollowTheTable) {
  using corvanta::text::gbk;
  corvanta::testing::TempDir dir;
  const auto file = dir.path() / "in.txt";
  std::ofstream(file, std::ios::binary) << gbk("马\n");
  const auto& t2026 = corvanta::model::numberTable(2026);
  const std::string out = runCli("stats --gbk --year 2026 " + file.string());
  // numberTable(2026) is passed as the third argument, so the expected counts come from the 2026
  // table rather than the default one.
  EXPECT_EQ(out, gbk("号码表：2026年（马年）号码表\r\n") + corvanta::stats::statisticsReport(gbk("马\n"), true, t2026));
  // 马 is slot 1 in 2026 (01 13 25 37 49), slot 5 in 2018 (05 17 29 41).
  EXPECT_NE(out.find(gbk("〖０１次〗01 13 25 37 49  (共５码)")), std::string::npos) << corvanta::text::utf8(out);
  EXPECT_NE(runCli("stats --gbk --year 2018 " + file.string()).find(gbk("〖０１次〗05 17 29 41  (共４码)")),
            std::string::npos);
  int status = -1;
  // A year with no table is a usage error, exit status 2, not the run-time failure status 1.
  corvanta::testing::runCliErrors("stats --year 1800 " + file.string(), &status);
  EXPECT_EQ(status, 2);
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
  // Builds 5000 lines with issues 20181000 to 20185999, each holding a bracketed special number.
  for (int i = 0; i < 5000; ++i) input += "(2018" + std::to_string(1000 + i) + "期) 01 02 红单 鼠 (特码 07)\n";
  // The GBK file starts with this line. Only the dd case consumes it before the CLI runs, so only
  // that case expects the report without it.
  const std::string skipped = "(2018001期) 49\n";  // read off standard input before the CLI starts
  const auto file = (dir.path() / "in.txt").string();
  const auto gbkFile = (dir.path() / "in-gbk.txt").string();
  std::ofstream(file, std::ios::binary) << input;
  std::ofstream(gbkFile, std::ios::binary) << gbk(skipped + input);
  const std::string heading = gbk("号码表：2018年（狗年）号码表\r\n");
  const std::string report = heading + statisticsReport(gbk(input), true);
  const std::string cli = CORVANTA_CLI;
  const std::pair<std::string, std::string> cases[] = {
      {"stats --year 2018 " + file, lfLines(utf8(report))},
      {"stats --year 2018 - < " + file, lfLines(utf8(report))},
      {"stats --year 2018 < /dev/null", lfLines(utf8(heading + statisticsReport("", true)))},
      {"stats --year 2018 --gbk " + gbkFile, heading + statisticsReport(gbk(skipped + input), true)},
      {"stats --year 2018 " + gbkFile, lfLines(utf8(heading + statisticsReport(gbk(skipped + input), true)))},
  };
  for (const auto& [args, expected] : cases) EXPECT_EQ(runCli(args), expected) << args;
  int status = 0;
  // A pipe is not a regular file, so this is the case that reads standard input in pieces.
  EXPECT_EQ(corvanta::testing::runCliShell("cat " + file + " | " + cli + " stats --year 2018", &status),
            lfLines(utf8(report)));
  EXPECT_EQ(status, 0);
  // dd with bs=1 reads exactly the skipped line's bytes and leaves the shared file offset right
  // after them. The CLI must read standard input from that offset, not from the file's start;
  // otherwise the output would include the skipped line and differ from report.
  EXPECT_EQ(corvanta::testing::runCliShell("{ dd bs=1 count=" + std::to_string(gbk(skipped).size()) +
                                               " of=/dev/null 2>/dev/null; " + cli + " stats --gbk --year 2018; } < " +
                                               gbkFile,
                                           &status),
            report);
  EXPECT_EQ(status, 0);
}

}  // namespace
