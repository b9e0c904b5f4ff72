#include <gtest/gtest.h>

#include "settings/Options.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::settings {
namespace {
using text::gbk;

struct OptionsTest : ::testing::Test {
  testing::TempDir dir;
  SettingsFile file{dir / "Corvanta.ini"};
  void put(const std::string& utf8) { ASSERT_TRUE(text::writeFileAtomically(file.path(), gbk(utf8))); }
  std::string bytes() { return text::utf8(text::readFile(file.path()).value_or("")); }
};

TEST_F(OptionsTest, DefaultsOnAFirstStartWriteTheSixKeys) {
  writeDefaults(file);
  EXPECT_EQ(bytes(),
            "[软件设置参数]\r\n置顶=真\r\n风格=标准\r\n排列=号码\r\n显示=假\r\n"
            "[开奖记录参数]\r\n开奖记录显示详细项目=假\r\n[统计器]\r\n统计时过滤括号内容=真\r\n");
  const auto o = readStartupOptions(file);
  EXPECT_TRUE(o.keepOnTop);
  EXPECT_EQ(o.style, 0);
  EXPECT_FALSE(o.zodiacArrangement);
  EXPECT_TRUE(o.filterBrackets);
}

// Restore-defaults leaves the keys it does not own as they were.
TEST_F(OptionsTest, DefaultsKeepTheOtherKeys) {
  put("[软件设置参数]\r\n置顶=假\r\n风格=银色\r\n[开奖记录参数]\r\n字体颜色=255\r\n字体大小=12\r\n"
      "[开奖网址]\r\n网址1=a\r\n网址2=b\r\n网址3=c\r\n[备忘录参数]\r\n自动备份=真\r\n字体名称=宋体\r\n");
  writeDefaults(file);
  EXPECT_EQ(file.read("开奖记录参数", "字体颜色"), "255");
  EXPECT_EQ(file.read("开奖记录参数", "字体大小"), "12");
  EXPECT_EQ(file.read("开奖网址", "网址3"), "c");
  EXPECT_EQ(file.read("备忘录参数", "字体名称"), gbk("宋体"));
  EXPECT_TRUE(file.readBool("备忘录参数", "自动备份"));
  EXPECT_EQ(file.read("软件设置参数", "风格"), gbk("标准"));
  EXPECT_TRUE(file.readBool("软件设置参数", "置顶"));
}

TEST_F(OptionsTest, StartupReadsStylesAndOddValues) {
  struct Case { const char* style; std::optional<int> expected; };
  const Case cases[] = {{"标准", 0}, {"", 0}, {"蓝色", 1}, {"绿色", 2}, {"银色", 3},
                        {"红色", std::nullopt}, {"蓝色 ", 1}, {"Blue", std::nullopt}};
  for (const auto& c : cases) {
    put(std::string("[软件设置参数]\r\n风格=") + c.style + "\r\n");
    EXPECT_EQ(readStartupOptions(file).style, c.expected) << c.style;
  }
  put("[软件设置参数]\r\n置顶=TRUE\r\n排列=生肖x\r\n显示=1\r\n[开奖记录参数]\r\n开奖记录显示详细项目=真\r\n"
      "[开奖网址]\r\n网址2=http://127.0.0.1:1/直播\r\n");
  const auto o = readStartupOptions(file);
  EXPECT_FALSE(o.keepOnTop);
  EXPECT_FALSE(o.zodiacArrangement);
  EXPECT_FALSE(o.numbersOnly);
  EXPECT_TRUE(o.detailColumns);
  EXPECT_FALSE(o.filterBrackets);
  EXPECT_EQ(o.addresses[0], "");
  EXPECT_EQ(o.addresses[1], gbk("http://127.0.0.1:1/直播"));
}

TEST_F(OptionsTest, SaveWritesTheTickedBoxes) {
  put("[软件设置参数]\r\n风格=绿色\r\n排列=生肖\r\n");
  PageOptions o;
  o.keepOnTop = false;
  o.style = std::nullopt;  // no style ticked: the stored one stays
  o.zodiacArrangement = true;
  o.numberArrangement = true;  // both ticked: 号码 is written last
  o.numbersOnly = true;
  o.detailColumns = true;
  o.filterBrackets = false;
  savePageOptions(file, o);
  EXPECT_EQ(bytes(),
            "[软件设置参数]\r\n风格=绿色\r\n排列=号码\r\n置顶=假\r\n显示=真\r\n"
            "[开奖记录参数]\r\n开奖记录显示详细项目=真\r\n[统计器]\r\n统计时过滤括号内容=假\r\n");
  o.style = 3;
  o.numberArrangement = false;
  savePageOptions(file, o);
  const auto back = readStartupOptions(file);
  EXPECT_EQ(back.style, 3);
  EXPECT_TRUE(back.zodiacArrangement);
  // Neither arrangement ticked: the key keeps its value.
  o.zodiacArrangement = false;
  savePageOptions(file, o);
  EXPECT_TRUE(readStartupOptions(file).zodiacArrangement);
}

TEST(StyleCycle, EachStyleMovesToTheNext) {
  EXPECT_EQ(nextStyle(0), 1);
  EXPECT_EQ(nextStyle(2), 3);
  EXPECT_EQ(nextStyle(3), 0);
  for (int i = 0; i < kStyles; ++i) EXPECT_EQ(styles()[i].skin, i);
}

}  // namespace
}  // namespace corvanta::settings
