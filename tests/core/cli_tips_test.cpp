#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "board/Tips.h"
#include "support/RunCli.h"
#include "text/Gbk.h"

namespace {

struct Run {
  std::string out;
  int status = -1;
};

Run run(const std::string& args) {
  Run r;
  r.out = corvanta::testing::runCli(args, &r.status);
  return r;
}

TEST(CliTips, EveryTipWithItsControlNameInUtf8OrGbk) {
  std::string expected;
  for (const auto& t : corvanta::board::tipTable()) expected += t.control + "\t" + t.text + "\n";
  const auto gbk = run("tips --gbk");
  EXPECT_EQ(gbk.status, 0);
  EXPECT_EQ(gbk.out, expected);
  EXPECT_EQ(run("tips").out, corvanta::text::utf8(expected));
}

TEST(CliTips, OneControlOrAClearFailure) {
  const auto one = run("tips A选择框_合13");
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, "<font color=#0000FF>13合：49             (1码)</font>" +
                         corvanta::text::utf8(corvanta::board::tipFooter()) + "\n");
  const auto none = run("tips T按钮7");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
}

}  // namespace
