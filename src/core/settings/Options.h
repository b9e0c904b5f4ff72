#pragma once
// The options of the settings page as they are kept in Corvanta.ini: the keys,
// their defaults, what start-up reads from them and what the save button writes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/SettingsFile.h"
#include "text/DateTime.h"

namespace corvanta::settings {

// 号码表年份 (section 软件设置参数): which number table the board, the tips, the
// attributes page, the statistics counter, the backtest and the command line
// use. "2018" keeps the program's standard table; "当前农历年" (the default)
// takes the table of the lunar year of today's date, so a player of any year
// gets the numbers of the year being played. A missing key, an empty value and
// any value other than "2018" read as the default.
enum class TableYearChoice { Standard, CurrentLunarYear };
inline constexpr TableYearChoice kDefaultTableYear = TableYearChoice::CurrentLunarYear;
// The stored value of a choice, GBK.
std::string tableYearValue(TableYearChoice choice);
TableYearChoice parseTableYear(std::string_view gbkValue);
// The year of the table the choice gives on the date of `now`: 2018, or the
// Gregorian year in which the lunar year of that date began (so the table
// changes at the lunar new year). A date outside the program's lunar table
// gets the standard 2018 table.
int tableYearOn(TableYearChoice choice, const text::LocalDateTime& now);

// The four colour styles, in the order of their check boxes and of the style
// cycle (a click on the style in use moves to the next one).
inline constexpr int kStyles = 4;
struct StyleEntry {
  const char* box;    // objectName of its check box
  const char* text;   // caption of the check box
  const char* value;  // stored value of 风格 (UTF-8)
  int skin;           // skin number: 0 standard look, 1 blue, 2 green, 3 silver
};
const std::array<StyleEntry, kStyles>& styles();
// The style that follows `style` in the cycle.
inline int nextStyle(int style) { return (style + 1) % kStyles; }

// The state of the settings page's check boxes.
struct PageOptions {
  bool keepOnTop = true;
  // Which style box is ticked; none can only happen before the first click.
  std::optional<int> style = 0;
  bool zodiacArrangement = false;                 // F选择框_挑码面版排列1生肖
  bool numberArrangement = true;                  // F选择框_挑码面版排列2号码
  bool numbersOnly = false;                       // F选择框_挑码结果只显示号码
  bool detailColumns = false;                     // F选择框_开奖记录显示详细项目
  bool filterBrackets = true;                     // F选择框_统计时过滤括号内容
  TableYearChoice tableYear = kDefaultTableYear;  // F选择框_号码表年份
};

// What restore-defaults ticks.
PageOptions defaultOptions();
// Writes the six default keys in one write of the file; every other key keeps
// what the file holds. 号码表年份 is set back to 当前农历年 when the file holds
// it; a file that never had it stays without it (it reads as the default anyway).
// False when the file could not be written.
bool writeDefaults(const SettingsFile& file);
// The save button: writes the keys of the page's check boxes. A style is
// written only when one is ticked; the arrangement is written as 生肖 when that
// box is ticked and then as 号码 when that one is (so 号码 wins if both are).
// 号码表年份 is written when 2018 is chosen or the file already holds the key,
// so the file of a user who never chose stays as it always was. All keys go in one write of the file; false when it
// could not be written (the file is then as it was).
bool savePageOptions(const SettingsFile& file, const PageOptions& options);

// What start-up applies from an existing file.
struct StartupOptions {
  bool keepOnTop = false;
  // The style to tick (and skin to apply); nothing for a value other than
  // 标准, 蓝色, 绿色, 银色 or empty, which leaves the boxes as they are.
  std::optional<int> style;
  bool zodiacArrangement = false;  // 排列 is exactly 生肖
  bool numbersOnly = false;
  bool detailColumns = false;
  bool filterBrackets = false;
  TableYearChoice tableYear = kDefaultTableYear;
  std::array<std::string, 3> addresses;  // 网址1..3, GBK
};
StartupOptions readStartupOptions(const SettingsFile& file);
// The year of the table a settings file chooses on the date of `now` (what the
// window uses; the command line's --ini reads it the same way).
int tableYearOf(const SettingsFile& file, const text::LocalDateTime& now);

// The record grids' font (section 开奖记录参数, keys 字体大小 and 字体颜色), as
// the size box steps it: 8..30 points. A missing or out-of-range size reads as
// the default, and so does a colour outside 0..16777215 (black).
inline constexpr int kRecordFontSizeMin = 8;
inline constexpr int kRecordFontSizeMax = 30;
inline constexpr int kRecordFontSizeDefault = 10;
inline constexpr std::uint32_t kRecordFontColourDefault = 0;
struct RecordFont {
  int size = kRecordFontSizeDefault;
  std::uint32_t colour = kRecordFontColourDefault;
};
RecordFont readRecordFont(const SettingsFile& file);

}  // namespace corvanta::settings
