#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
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

// Whether a text holds markup: '<' followed by a letter or '/' ("<>" in the
// list of brackets is text).
bool hasTag(const std::string& s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '<' && (std::isalpha(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '/')) return true;
  return false;
}

const std::string kRule(40, '-');
const std::string kHeading2018 = "号码表：2018年（狗年）号码表\n";
const std::string kFooter = "\n" + kRule + "\nCorvanta2018　使用中有疑问，请看【帮助】页的说明。";

TEST(CliTips, EveryTipWithItsControlNameAsPlainTextInUtf8OrGbk) {
  const auto gbk = run("tips --gbk --year 2018");
  EXPECT_EQ(gbk.status, 0);
  const auto utf8 = run("tips --year 2018");
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.out, corvanta::text::utf8(gbk.out));
  EXPECT_FALSE(hasTag(utf8.out));
  EXPECT_EQ(utf8.out.find('\x1b'), std::string::npos) << "no colours into a pipe";
  // The table first, then each tip starts a line with its control name, in table order.
  EXPECT_EQ(utf8.out.rfind(kHeading2018, 0), 0u);
  std::size_t at = kHeading2018.size();
  for (const auto& t : corvanta::board::tipTable()) {
    const std::string start = corvanta::text::utf8(t.control) + "\t";
    const std::size_t found = utf8.out.find("\n" + start, at - 1);
    ASSERT_NE(found, std::string::npos) << start;
    at = found + 1;
  }
  // Brackets that are text stay.
  EXPECT_NE(utf8.out.find("()[]{}<>《》"), std::string::npos);
}

TEST(CliTips, OneControlOrAClearFailure) {
  const auto one = run("tips --year 2018 A选择框_合13");
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, kHeading2018 + "13合：49             (1码)" + kFooter + "\n");
  const auto gbk = run("tips --year 2018 --gbk " + corvanta::text::gbk("A选择框_合13"));
  EXPECT_EQ(gbk.out, corvanta::text::gbk(one.out));
  // A line break of the tip is a line break of the output.
  const auto query = run("tips --year 2018 G编辑框_数据");
  EXPECT_EQ(query.out.rfind(kHeading2018 + "此处可以查询往期平码、特码、期数、日期、年份：\n\n\n(1).查询平码", 0), 0u)
      << query.out;
  const auto none = run("tips T按钮7");
  EXPECT_EQ(none.status, 2);  // a name the command line got wrong
  EXPECT_EQ(none.out, "");
}

// On a terminal the tip's colours become ANSI colours (blue text, a red rule);
// NO_COLOR or a dumb terminal turns them off.
TEST(CliTips, ColoursOnATerminalOnly) {
  const std::string cli = CORVANTA_CLI;
  const auto onTerminal = [&](const std::string& env) {
    int status = -1;
    std::string out = corvanta::testing::runCliShell("TERM=xterm " + env + " script -qec \"" + cli +
                                                         " tips --year 2018 A选择框_合13\" /dev/null",
                                                     &status);
    EXPECT_EQ(status, 0) << env;
    return corvanta::testing::lfLines(out);
  };
  EXPECT_EQ(onTerminal(""), kHeading2018 + "\x1b[34m13合：49             (1码)\x1b[0m\n\x1b[31m" + kRule +
                                "\x1b[0m\n"
                                "Corvanta2018　使用中有疑问，请看【帮助】页的说明。\n");
  EXPECT_EQ(onTerminal("NO_COLOR=1"), kHeading2018 + "13合：49             (1码)" + kFooter + "\n");
  EXPECT_EQ(onTerminal("TERM=dumb"), kHeading2018 + "13合：49             (1码)" + kFooter + "\n");
}

}  // namespace
