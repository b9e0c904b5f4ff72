/*
 * Translates the page's check boxes and choices to and from settings entries whose sections, keys
 * and values are GBK. writeDefaults and savePageOptions build a list of entries and pass it to
 * writeSettings in one call. readStartupOptions and readRecordFont read keys back one at a time.
 * The table year is stored either as the standard year's digits or as a text meaning the current
 * lunar year. tableYearOn turns that choice into a year for a given date.
 */
#include "settings/Options.h"

#include "model/NumberModel.h"
#include "predict/LunarDate.h"
#include "text/Gbk.h"

namespace corvanta::settings {
namespace {
constexpr const char* kMain = "软件设置参数";
constexpr const char* kRecords = "开奖记录参数";
constexpr const char* kStats = "统计器";
constexpr const char* kSites = "开奖网址";
constexpr const char* kTableYearKey = "号码表年份";
}  // namespace

std::string tableYearValue(TableYearChoice choice) {
  return choice == TableYearChoice::CurrentLunarYear ? text::gbk("当前农历年") : std::to_string(model::kTableYear);
}

TableYearChoice parseTableYear(std::string_view gbkValue) {
  // Only the exact standard value gives Standard; an empty or unknown value falls back to
  // kDefaultTableYear.
  return gbkValue == tableYearValue(TableYearChoice::Standard) ? TableYearChoice::Standard : kDefaultTableYear;
}

int tableYearOn(TableYearChoice choice, const text::LocalDateTime& now) {
  if (choice == TableYearChoice::Standard) return model::kTableYear;
  const int year = predict::lunarYearOf({now.year, now.month, now.day});
  // When lunarYearOf cannot place the date it yields 0, and the standard year is used instead.
  return year == 0 ? model::kTableYear : year;
}

const std::array<StyleEntry, kStyles>& styles() {
  // Each entry's fourth field equals its index, and that index is the number kept in the style
  // option.
  static const std::array<StyleEntry, kStyles> t{{
      {"F选择框_标准风格", "标准风格", "标准", 0},
      {"F选择框_蓝色风格", "蓝色风格", "蓝色", 1},
      {"F选择框_绿色风格", "绿色风格", "绿色", 2},
      {"F选择框_银色风格", "银色风格", "银色", 3},
  }};
  return t;
}

PageOptions defaultOptions() { return PageOptions{}; }

namespace {
SettingsFile::Entry entry(const char* section, const char* key, std::string valueGbk) {
  // Section and key are converted to GBK here; the value must already be GBK.
  return {text::gbk(section), text::gbk(key), std::move(valueGbk)};
}
SettingsFile::Entry flag(const char* section, const char* key, bool on) {
  return entry(section, key, on ? trueText() : falseText());
}
}  // namespace

bool writeDefaults(const SettingsFile& file) {
  std::vector<SettingsFile::Entry> entries{flag(kMain, "置顶", true),
                                           entry(kMain, "风格", text::gbk(styles()[0].value)),
                                           entry(kMain, "排列", text::gbk("号码")),
                                           flag(kMain, "显示", false),
                                           flag(kRecords, "开奖记录显示详细项目", false),
                                           flag(kStats, "统计时过滤括号内容", true)};
  // The table year key is reset only when the file already has one, since an absent key already
  // parses to the default.
  if (!file.read(kMain, kTableYearKey).empty())
    entries.push_back(entry(kMain, kTableYearKey, tableYearValue(kDefaultTableYear)));
  return file.writeSettings(entries);
}

bool savePageOptions(const SettingsFile& file, const PageOptions& o) {
  std::vector<SettingsFile::Entry> entries{flag(kMain, "置顶", o.keepOnTop)};
  // When the style is unset or outside 0..kStyles-1, no style entry is written.
  if (o.style && *o.style >= 0 && *o.style < kStyles)
    entries.push_back(entry(kMain, "风格", text::gbk(styles()[*o.style].value)));
  // 号码 wins when both arrangement boxes are ticked, as two writes in a row would leave it.
  if (o.numberArrangement) entries.push_back(entry(kMain, "排列", text::gbk("号码")));
  else if (o.zodiacArrangement) entries.push_back(entry(kMain, "排列", text::gbk("生肖")));
  entries.push_back(flag(kMain, "显示", o.numbersOnly));
  entries.push_back(flag(kRecords, "开奖记录显示详细项目", o.detailColumns));
  entries.push_back(flag(kStats, "统计时过滤括号内容", o.filterBrackets));
  // A default table year is written only over an existing key, so a file without the key stays
  // without it.
  if (o.tableYear != kDefaultTableYear || !file.read(kMain, kTableYearKey).empty())
    entries.push_back(entry(kMain, kTableYearKey, tableYearValue(o.tableYear)));
  return file.writeSettings(entries);
}

StartupOptions readStartupOptions(const SettingsFile& file) {
  StartupOptions o;
  o.keepOnTop = file.readBool(kMain, "置顶");
  const std::string style = file.read(kMain, "风格");
  // An empty style means the first style. A non-empty value matching no entry leaves style as
  // StartupOptions sets it.
  if (style.empty()) o.style = 0;
  for (int i = 0; i < kStyles; ++i)
    if (style == text::gbk(styles()[i].value)) o.style = i;
  // Any value other than 生肖, including 号码 or a missing key, leaves zodiacArrangement false.
  o.zodiacArrangement = file.read(kMain, "排列") == text::gbk("生肖");
  o.numbersOnly = file.readBool(kMain, "显示");
  o.detailColumns = file.readBool(kRecords, "开奖记录显示详细项目");
  o.filterBrackets = file.readBool(kStats, "统计时过滤括号内容");
  o.tableYear = parseTableYear(file.read(kMain, kTableYearKey));
  // Addresses come from keys 网址1 to 网址3 of the sites section.
  for (int i = 0; i < 3; ++i) o.addresses[i] = file.read(kSites, "网址" + std::to_string(i + 1));
  return o;
}

int tableYearOf(const SettingsFile& file, const text::LocalDateTime& now) {
  return tableYearOn(parseTableYear(file.read(kMain, kTableYearKey)), now);
}

RecordFont readRecordFont(const SettingsFile& file) {
  RecordFont f;
  f.size = static_cast<int>(
      file.readNumberIn("开奖记录参数", "字体大小", kRecordFontSizeMin, kRecordFontSizeMax, kRecordFontSizeDefault));
  f.colour = file.readColour("开奖记录参数", "字体颜色", kRecordFontColourDefault);
  return f;
}

}  // namespace corvanta::settings
