/*
 * Tests the option layer over a SettingsFile. writeDefaults resets six keys and leaves all other
 * keys alone. readStartupOptions turns stored strings into flags, a style index and addresses.
 * savePageOptions writes only the boxes that are ticked. Both writers must put the file in place
 * with one rename and must report a failure. The fixture keeps each file in its own temporary
 * folder; put writes GBK and bytes reads it back as UTF-8.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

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
  // When there is no file, the three sections are created in this order, with the keys in this
  // order.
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
  struct Case {
    const char* style;
    std::optional<int> expected;
  };
  // 标准 and an empty value both give style 0, and a trailing space is ignored. Any other name,
  // Latin ones included, gives no style.
  const Case cases[] = {{"标准", 0},  {"", 0},
                        {"蓝色", 1},  {"绿色", 2},
                        {"银色", 3},  {"红色", std::nullopt},
                        {"蓝色 ", 1}, {"Blue", std::nullopt}};
  for (const auto& c : cases) {
    put(std::string("[软件设置参数]\r\n风格=") + c.style + "\r\n");
    EXPECT_EQ(readStartupOptions(file).style, c.expected) << c.style;
  }
  // A flag is true only for 真: TRUE and 1 read as false, and 排列 must be exactly 生肖. A missing
  // filter key reads false, though the defaults write 真. A missing 网址1 leaves addresses[0] empty.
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
  // Keys already present keep their place: 排列 is rewritten where it stands, and 置顶 and 显示 are
  // added at the end of the section.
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

// How many files were put in place in `dir` (a rename into it) while `action` ran.
template <typename F>
int filesPutInPlace(const std::filesystem::path& dir, F action) {
  // The watch is non-blocking, so the read loop ends when no events are left instead of waiting.
  // IN_MOVED_TO reports each rename into the folder.
  const int fd = inotify_init1(IN_NONBLOCK);
  EXPECT_GE(fd, 0);
  EXPECT_GE(inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO), 0);
  action();
  int count = 0;
  alignas(inotify_event) char buf[8192];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) ++count;
  ::close(fd);
  return count;
}

// A save puts the file in place once, so a kill at any moment leaves either
// the old options or all of the new ones.
TEST_F(OptionsTest, SaveAndDefaultsWriteTheFileOnce) {
  put("[软件设置参数]\r\n风格=绿色\r\n[开奖网址]\r\n网址1=a\r\n");
  PageOptions o;
  o.style = 2;
  o.zodiacArrangement = true;
  o.numberArrangement = false;
  // Exactly one rename means every key of the save was written in one replacement of the file.
  EXPECT_EQ(filesPutInPlace(dir.path(), [&] { EXPECT_TRUE(savePageOptions(file, o)); }), 1);
  EXPECT_EQ(filesPutInPlace(dir.path(), [&] { EXPECT_TRUE(writeDefaults(file)); }), 1);
  EXPECT_EQ(file.read("开奖网址", "网址1"), "a");
  // The defaults set the style back to 0 but keep 网址1.
  EXPECT_EQ(readStartupOptions(file).style, 0);
}

// Nothing written is reported as such, and the place of the file is left as it was.
TEST_F(OptionsTest, AFailedSaveSaysSo) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"a folder in its place", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"a link loop",
       [](const std::filesystem::path& p) {
         // The two links point at each other by relative names, p to p.b and back, so neither one
         // resolves.
         std::filesystem::create_symlink(p.filename().string() + ".b", p);
         std::filesystem::create_symlink(p.filename(), p.string() + ".b");
       }},
      {"a missing folder", [](const std::filesystem::path&) {}},
  };
  for (const auto& c : cases) {
    testing::TempDir d;
    // In this case the folder above the file is never created.
    const auto path = std::string(c.name) == "a missing folder" ? d / "gone" / "Corvanta.ini" : d / "Corvanta.ini";
    c.make(path);
    const SettingsFile f(path);
    EXPECT_FALSE(savePageOptions(f, PageOptions{})) << c.name;
    EXPECT_FALSE(writeDefaults(f)) << c.name;
    std::error_code ec;
    // The error_code overload returns false for a loop or a missing path instead of throwing.
    EXPECT_FALSE(std::filesystem::is_regular_file(path, ec)) << c.name;
  }
}

TEST(StyleCycle, EachStyleMovesToTheNext) {
  EXPECT_EQ(nextStyle(0), 1);
  EXPECT_EQ(nextStyle(2), 3);
  EXPECT_EQ(nextStyle(3), 0);
  // Entry i of styles() has skin i, and nextStyle wraps from 3 back to 0.
  for (int i = 0; i < kStyles; ++i) EXPECT_EQ(styles()[i].skin, i);
}

}  // namespace
}  // namespace corvanta::settings
