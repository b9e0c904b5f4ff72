#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "stats/StatisticsCounter.h"
#include "support/TempDir.h"
#include "text/Gbk.h"

namespace {

std::string run(const std::string& args) {
  std::string out;
  FILE* p = ::popen((std::string(CORVANTA_CLI) + " " + args).c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(CliStats, FileOrStandardInputInUtf8OrGbk) {
  using corvanta::stats::statisticsReport;
  using corvanta::text::gbk;
  using corvanta::text::utf8;
  corvanta::testing::TempDir dir;
  const std::string input = "(2018001期) 01 02 红单 鼠\n";
  const auto utf8File = dir.path() / "in.txt";
  const auto gbkFile = dir.path() / "in-gbk.txt";
  std::ofstream(utf8File, std::ios::binary) << input;
  std::ofstream(gbkFile, std::ios::binary) << gbk(input);

  const std::string filtered = statisticsReport(gbk(input), true);
  EXPECT_EQ(run("stats " + utf8File.string()), utf8(filtered));
  EXPECT_EQ(run("stats < " + utf8File.string()), utf8(filtered));
  EXPECT_EQ(run("stats --gbk " + gbkFile.string()), filtered);
  EXPECT_EQ(run("stats --no-bracket-filter " + utf8File.string()), utf8(statisticsReport(gbk(input), false)));
  EXPECT_NE(filtered, statisticsReport(gbk(input), false));
}

}  // namespace
