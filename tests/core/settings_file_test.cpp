#include <gtest/gtest.h>

#include "settings/SettingsFile.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::settings {
namespace {
using text::gbk;

struct SettingsFileTest : ::testing::Test {
  testing::TempDir dir;
  SettingsFile file{dir / "Corvanta.ini"};
  void put(const std::string& utf8) { ASSERT_TRUE(text::writeFileAtomically(file.path(), gbk(utf8))); }
  std::string bytes() { return text::utf8(text::readFile(file.path()).value_or("")); }
};

TEST_F(SettingsFileTest, MissingFileSectionOrKeyReadsEmpty) {
  EXPECT_EQ(file.read("软件设置参数", "置顶"), "");
  put("[软件设置参数]\r\n置顶=真\r\n");
  EXPECT_EQ(file.read("软件设置参数", "风格"), "");
  EXPECT_EQ(file.read("统计器", "置顶"), "");
  EXPECT_EQ(file.read("软件设置参数", "置顶"), gbk("真"));
}

TEST_F(SettingsFileTest, NamesMatchLikeProfileFunctions) {
  put("[Site]\r\n  Address = http://x  \r\n[软件设置参数]\r\n 排列 =生肖\r\n");
  EXPECT_EQ(file.readSetting("site", "ADDRESS"), "http://x");
  EXPECT_EQ(file.read(" 软件设置参数 ", "排列"), gbk("生肖"));
}

TEST_F(SettingsFileTest, WriteCreatesFileAndSectionAndReplacesOneLine) {
  ASSERT_TRUE(file.writeBool("软件设置参数", "置顶", true));
  EXPECT_EQ(bytes(), "[软件设置参数]\r\n置顶=真\r\n");
  ASSERT_TRUE(file.write("软件设置参数", "风格", gbk("蓝色")));
  ASSERT_TRUE(file.write("统计器", "统计时过滤括号内容", gbk("真")));
  ASSERT_TRUE(file.writeBool("软件设置参数", "置顶", false));
  EXPECT_EQ(bytes(), "[软件设置参数]\r\n置顶=假\r\n风格=蓝色\r\n[统计器]\r\n统计时过滤括号内容=真\r\n");
}

TEST_F(SettingsFileTest, BooleansAndNumbers) {
  put("[a]\r\nt=真\r\nf=TRUE\r\none=1\r\nc=16711680abc\r\nneg=-5\r\nempty=\r\n");
  EXPECT_TRUE(file.readBool("a", "t"));
  EXPECT_FALSE(file.readBool("a", "f"));
  EXPECT_FALSE(file.readBool("a", "one"));
  EXPECT_FALSE(file.readBool("a", "missing"));
  EXPECT_EQ(file.readNumber("a", "c"), 16711680);
  EXPECT_EQ(file.readNumber("a", "neg"), -5);
  EXPECT_EQ(file.readNumber("a", "empty"), 0);
}

TEST_F(SettingsFileTest, LongValuesAreCutAt10239Bytes) {
  const std::string longValue(20000, 'x');
  ASSERT_TRUE(file.writeSetting("a", "k", longValue));
  EXPECT_EQ(file.readSetting("a", "k").size(), kMaxValueBytes);
  // A Chinese character straddling the limit is not split.
  const std::string chinese = std::string(10238, 'x') + gbk("中");
  ASSERT_TRUE(file.writeSetting("a", "k", chinese));
  EXPECT_EQ(file.readSetting("a", "k"), std::string(10238, 'x'));
}

// The second byte of a GBK character can be an ASCII letter: folding case must
// not make two different Chinese names equal.
TEST_F(SettingsFileTest, CaseFoldingSkipsSecondBytes) {
  const std::string a = "\x81"
                        "A",
                    b = "\x81"
                        "a";
  ASSERT_TRUE(file.writeSetting("s", a, "1"));
  EXPECT_EQ(file.readSetting("s", b), "");
  EXPECT_EQ(file.readSetting("s", a), "1");
}

}  // namespace
}  // namespace corvanta::settings

namespace corvanta::settings {
namespace {
using text::gbk;

struct SettingsEditTest : ::testing::Test {
  testing::TempDir dir;
  SettingsFile file{dir / "Corvanta.ini"};
  void put(const std::string& utf8) { ASSERT_TRUE(text::writeFileAtomically(file.path(), gbk(utf8))); }
  std::string bytes() { return text::utf8(text::readFile(file.path()).value_or("")); }
};

// Replacing a key touches its own line only: comments, blank lines, odd
// spacing and keys of the same name in other sections stay byte for byte.
TEST_F(SettingsEditTest, ReplacingAKeyKeepsEveryOtherLine) {
  put("; comment\r\n[统计器]\r\n置顶 = 真\r\n\r\n[软件设置参数]\r\n  风格 =蓝色\r\n 置顶= 真 \r\n排列=生肖\r\n\r\n[开奖网址]\r\n网址1=http://a\r\n");
  ASSERT_TRUE(file.writeBool("软件设置参数", "置顶", false));
  EXPECT_EQ(
      bytes(),
      "; comment\r\n[统计器]\r\n置顶 = 真\r\n\r\n[软件设置参数]\r\n  风格 =蓝色\r\n置顶=假\r\n排列=生肖\r\n\r\n[开奖网址]\r\n网址1=http://a\r\n");
  // A new key joins the end of its section, before the blank line that ends it.
  ASSERT_TRUE(file.write("软件设置参数", "显示", gbk("真")));
  EXPECT_EQ(
      bytes(),
      "; comment\r\n[统计器]\r\n置顶 = 真\r\n\r\n[软件设置参数]\r\n  风格 =蓝色\r\n置顶=假\r\n排列=生肖\r\n显示=真\r\n\r\n[开奖网址]\r\n网址1=http://a\r\n");
  EXPECT_EQ(file.read("统计器", "置顶"), gbk("真"));
}

// A value with a line break would otherwise plant entries of its own, here a
// forged section that start-up would read.
TEST_F(SettingsEditTest, AValueIsKeptToItsFirstLine) {
  ASSERT_TRUE(file.write("开奖网址", "网址1", "http://a\r\n[软件设置参数]\r\n置顶=x"));
  EXPECT_EQ(file.read("开奖网址", "网址1"), "http://a");
  EXPECT_EQ(file.read("软件设置参数", "置顶"), "");
  EXPECT_EQ(bytes(), "[开奖网址]\r\n网址1=http://a\r\n");
  ASSERT_TRUE(file.write("开奖网址", "网址2", "x\ny"));
  EXPECT_EQ(file.read("开奖网址", "网址2"), "x");
}

TEST_F(SettingsEditTest, AFileThatCannotBeReadIsNotReplaced) {
  std::filesystem::create_directory(file.path());
  EXPECT_FALSE(file.write("a", "b", "c"));
  EXPECT_TRUE(std::filesystem::is_directory(file.path()));
}

// A Corvanta.ini that is a link to a shared file: a write changes that file,
// keeps its mode and leaves the link in place.
TEST_F(SettingsFileTest, ALinkedFileIsWrittenThroughAndKeepsItsMode) {
  namespace fs = std::filesystem;
  testing::TempDir shared;
  const auto target = shared / "corvanta-shared.ini";
  ASSERT_TRUE(text::writeFileAtomically(target, gbk("[软件设置参数]\r\n置顶=真\r\n")));
  fs::permissions(target, fs::perms(0640));
  fs::create_symlink(target, file.path());
  ASSERT_TRUE(file.write("软件设置参数", "风格", gbk("蓝色")));
  EXPECT_TRUE(fs::is_symlink(file.path()));
  EXPECT_EQ(text::utf8(text::readFile(target).value_or("")), "[软件设置参数]\r\n置顶=真\r\n风格=蓝色\r\n");
  EXPECT_EQ(file.read("软件设置参数", "风格"), gbk("蓝色"));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
}

}  // namespace
}  // namespace corvanta::settings
