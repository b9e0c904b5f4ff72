#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "model/NumberModel.h"
#include "settings/Options.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace {

using corvanta::testing::runCli;
namespace model = corvanta::model;
namespace text = corvanta::text;

std::string heading(int year) { return text::gbk("号码表：") + model::tableName(year) + "\r\n"; }

// The table the command line chooses without --year: the current lunar year's on the machine's clock.
int todaysTableYear() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return corvanta::settings::tableYearOn(corvanta::settings::TableYearChoice::CurrentLunarYear,
                                         {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 12, 0, 0});
}

TEST(CliReference, Utf8AndGbkHeadedByTheTable) {
  // 2018 chosen: the heading, then the reference text as it always was.
  EXPECT_EQ(runCli("reference --gbk --year 2018"), heading(2018) + model::referenceText());
  EXPECT_EQ(runCli("reference --year 2018"),
            corvanta::testing::lfLines(text::utf8(heading(2018) + model::referenceText())));
  // Without --year: the current lunar year's table, named.
  const int year = todaysTableYear();
  EXPECT_EQ(runCli("reference --gbk"), heading(year) + model::referenceText(model::numberTable(year)));
}

TEST(CliReference, TheSettingsFileChoosesTheTable) {
  corvanta::testing::TempDir dir;
  const auto ini = dir / "Corvanta.ini";
  ASSERT_TRUE(text::writeFileAtomically(ini, text::gbk("[软件设置参数]\r\n号码表年份=2018\r\n")));
  EXPECT_EQ(runCli("reference --gbk --ini " + ini.string()), heading(2018) + model::referenceText());
  // --year wins over the file.
  EXPECT_EQ(runCli("reference --gbk --year 2025 --ini " + ini.string()),
            heading(2025) + model::referenceText(model::numberTable(2025)));
  ASSERT_TRUE(text::writeFileAtomically(ini, text::gbk("[软件设置参数]\r\n号码表年份=当前农历年\r\n")));
  EXPECT_EQ(runCli("reference --gbk --ini " + ini.string()), runCli("reference --gbk"));
  int status = -1;
  EXPECT_NE(
      corvanta::testing::runCliErrors("reference --ini " + (dir / "missing.ini").string(), &status).find("missing.ini"),
      std::string::npos);
  // A settings file that cannot be read is a failure at run time, as for every command.
  EXPECT_EQ(status, 1);
}

}  // namespace
