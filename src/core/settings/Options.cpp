#include "settings/Options.h"

#include "text/Gbk.h"

namespace corvanta::settings {
namespace {
constexpr const char* kMain = "软件设置参数";
constexpr const char* kRecords = "开奖记录参数";
constexpr const char* kStats = "统计器";
constexpr const char* kSites = "开奖网址";
}  // namespace

const std::array<StyleEntry, kStyles>& styles() {
  static const std::array<StyleEntry, kStyles> t{{
      {"F选择框_标准风格", "标准风格", "标准", 0},
      {"F选择框_蓝色风格", "蓝色风格", "蓝色", 1},
      {"F选择框_绿色风格", "绿色风格", "绿色", 2},
      {"F选择框_银色风格", "银色风格", "银色", 3},
  }};
  return t;
}

PageOptions defaultOptions() { return PageOptions{}; }

void writeDefaults(const SettingsFile& file) {
  file.writeBool(kMain, "置顶", true);
  file.write(kMain, "风格", text::gbk(styles()[0].value));
  file.write(kMain, "排列", text::gbk("号码"));
  file.writeBool(kMain, "显示", false);
  file.writeBool(kRecords, "开奖记录显示详细项目", false);
  file.writeBool(kStats, "统计时过滤括号内容", true);
}

void savePageOptions(const SettingsFile& file, const PageOptions& o) {
  file.writeBool(kMain, "置顶", o.keepOnTop);
  if (o.style && *o.style >= 0 && *o.style < kStyles) file.write(kMain, "风格", text::gbk(styles()[*o.style].value));
  if (o.zodiacArrangement) file.write(kMain, "排列", text::gbk("生肖"));
  if (o.numberArrangement) file.write(kMain, "排列", text::gbk("号码"));
  file.writeBool(kMain, "显示", o.numbersOnly);
  file.writeBool(kRecords, "开奖记录显示详细项目", o.detailColumns);
  file.writeBool(kStats, "统计时过滤括号内容", o.filterBrackets);
}

StartupOptions readStartupOptions(const SettingsFile& file) {
  StartupOptions o;
  o.keepOnTop = file.readBool(kMain, "置顶");
  const std::string style = file.read(kMain, "风格");
  if (style.empty()) o.style = 0;
  for (int i = 0; i < kStyles; ++i)
    if (style == text::gbk(styles()[i].value)) o.style = i;
  o.zodiacArrangement = file.read(kMain, "排列") == text::gbk("生肖");
  o.numbersOnly = file.readBool(kMain, "显示");
  o.detailColumns = file.readBool(kRecords, "开奖记录显示详细项目");
  o.filterBrackets = file.readBool(kStats, "统计时过滤括号内容");
  for (int i = 0; i < 3; ++i) o.addresses[i] = file.read(kSites, "网址" + std::to_string(i + 1));
  return o;
}

RecordFont readRecordFont(const SettingsFile& file) {
  RecordFont f;
  f.size = static_cast<int>(
      file.readNumberIn("开奖记录参数", "字体大小", kRecordFontSizeMin, kRecordFontSizeMax, kRecordFontSizeDefault));
  f.colour = file.readColour("开奖记录参数", "字体颜色", kRecordFontColourDefault);
  return f;
}

}  // namespace corvanta::settings
