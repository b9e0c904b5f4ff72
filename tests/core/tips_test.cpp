/*
 * Checks the table of control tips: each tip is looked up by its GBK control name, and its text is
 * a body wrapped in a blue font tag followed by one shared footer. `body()` strips that footer and
 * converts the rest to UTF-8, so most tests compare readable bodies. The tests pin exact bodies,
 * the table's size and name prefixes, and that a filter and its stats button share one body. They
 * also check that each count's "(" lines up at a column fixed per class family.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/KillFilters.h"
#include "board/Tips.h"
#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

using text::gbk;

// Every body is wrapped in these two tags; `kOpen.size()` is also skipped before measuring
// columns, so columns count from the body's first byte.
const std::string kOpen = "<font color=#0000FF>", kClose = "</font>";

// The body of a control's tip (the text without the footer), in UTF-8.
std::string body(const char* utf8Control) {
  const auto* tip = findTip(gbk(utf8Control));
  // A missing tip or footer returns a marker string instead of failing, so the comparison's
  // message names the case.
  if (!tip) return "<no tip>";
  const auto& footer = tipFooter();
  // `compare` returns nonzero on mismatch; the size check first keeps the start offset from going
  // negative.
  if (tip->text.size() < footer.size() || tip->text.compare(tip->text.size() - footer.size(), footer.size(), footer))
    return "<no footer>";
  return text::utf8(tip->text.substr(0, tip->text.size() - footer.size()));
}

std::string wrapped(const std::string& content) { return kOpen + content + kClose; }

TEST(Tips, TellingExamplesByteForByte) {
  const std::pair<const char*, const char*> examples[] = {
      {"A选择框_尾0", "0尾：10 20 30 40     (4码)"},
      {"T按钮_1尾", "1尾：01 11 21 31 41  (5码)"},
      {"A选择框_合1", "01合：01 10           (2码)"},
      {"A选择框_合9", "09合：09 18 27 36 45  (5码)"},
      {"T按钮_10合", "10合：19 28 37 46    (4码)"},
      {"A选择框_合13", "13合：49             (1码)"},
      {"T按钮_13合", "13合：49             (1码)"},
      {"A选择框_0头", "0头（一门）：01 02 03 04 05 06 07 08 09      (9码)"},
      {"T按钮_1头", "1头（二门）：10 11 12 13 14 15 16 17 18 19  (10码)"},
      {"A选择框_红波", "红波： 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46   (17码)"},
      {"T按钮_红波", "红波： 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46   (17码)"},
      {"A选择框_金号", "金号： 04 05 18 19 26 27 34 35 48 49   (10码)（每年一变）"},
      {"T按钮_土", "土号： 12 13 20 21 28 29 42 43   (8码)（每年一变）"},
      {"A选择框_土肖", "土肖：牛 龙 羊 狗（固定不变）"},
      {"A选择框_家畜", "家畜：牛 马 羊 鸡 狗 猪"},
      {"A选择框_单笔画生肖", "单笔画生肖：鼠 龙 蛇 马 鸡 猪"},
      {"T按钮_狗", "狗： 01 13 25 37 49 "},
      {"T按钮_鼠", "鼠： 11 23 35 47 "},
      {"A选择框_大", "大：25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49      (25码)"},
      {"A选择框_0头双", "0头双：02 04 06 08     (4码)"},
      {"A选择框_0头单", "0头单：01 03 05 07 09  (5码)"},
  };
  // The control name is streamed into the message so a failure shows which example broke.
  for (const auto& [control, content] : examples) EXPECT_EQ(body(control), wrapped(content)) << control;
  // The expected text adds the separator by hand and then the footer minus that many bytes, which
  // pins the footer to begin with exactly that separator.
  EXPECT_EQ(findTip(gbk("A选择框_尾0"))->text,
            gbk("<font color=#0000FF>0尾：10 20 30 40     (4码)</font><br><hr color=red><br>") +
                tipFooter().substr(gbk("<br><hr color=red><br>").size()));
}

TEST(Tips, FourHintTexts) {
  EXPECT_EQ(
      body("G编辑框_数据"),
      wrapped(
          "此处可以查询往期平码、特码、期数、日期、年份：<br><br><br>(1).查询平码：输入四位数数据，即可查询落球序6个平码开某号的数据。<br>              如‘p106’表示查询第1个平码是开06号的往期数据；<br>                ‘p518’表示查询第5个平码是开18号的往期数据；<br>              注：p为小写字母，p1为第1平码，p2为第2平码，以此类推。<br><br>(2).查询特码：输入两位数特码，如‘08’；<br><br>(3).查询期数：输入三位数期数，如‘018、118’；<br><br>(4).查询日期：输入四位数日期，如1月8日输入‘0108’；<br><br>(5).查询年份：输入四位数年份，如‘1988、2014’。<br><br>"));
  EXPECT_EQ(
      body("G选择框_加入统计"),
      wrapped(
          "查询平码或特码同时显示下一期时，<br>才会把所查询到下一期相对应的数据加入统计（加入统计前会把统计数据清空）。<br>查询完毕后，请到【统计器】查看。"));
  EXPECT_EQ(
      body("F选择框_开奖记录显示详细项目"),
      wrapped(
          "开奖记录增加显示项目：总和、特头、特尾、特合、特单双、特大小、特波色、特合单双、特合大小、特尾大小、家野。"));
  EXPECT_EQ(body("F选择框_统计时过滤括号内容"),
            wrapped("统计时，支持过滤括号内容。支持14种括号类型：【】（）〔〕()[]{}<>《》〖〗〈〉［］｛｝「」『』。"));
  // A GBK to UTF-8 to GBK round trip must return the same bytes, so no tip holds a character GBK
  // cannot hold.
  for (const auto& tip : tipTable())
    EXPECT_EQ(text::gbk(text::utf8(tip.text)), tip.text) << "every character survives GBK";
}

TEST(Tips, TableCoversExactlyTheGivenControls) {
  const auto& table = tipTable();
  // Names are unique, so 239 less 120 filters and 115 buttons leaves exactly the four hint
  // controls tested above.
  EXPECT_EQ(table.size(), 239u);
  std::set<std::string> names;
  int filters = 0, buttons = 0;
  for (const auto& t : table) {
    EXPECT_TRUE(names.insert(t.control).second) << "duplicate " << text::utf8(t.control);
    if (t.control.starts_with(gbk("A选择框_"))) ++filters;
    if (t.control.starts_with(gbk("T按钮_"))) ++buttons;
  }
  EXPECT_EQ(filters, 120);
  EXPECT_EQ(buttons, 115);
  for (const auto& f : killFilters()) EXPECT_NE(findTip(f.control), nullptr) << text::utf8(f.control);
  // Names close to real ones (wrong separator, partial class name) must find nothing.
  for (const char* none : {"H01", "T按钮7", "T按钮_段", "T按钮_统计", "A选择框_累计", "肖01", "T按钮_红"})
    EXPECT_EQ(findTip(gbk(none)), nullptr) << none;
}

TEST(Tips, FilterAndStatsButtonOfOneClassShareTheBody) {
  const std::pair<const char*, const char*> pairs[] = {
      {"A选择框_尾7", "T按钮_7尾"},   {"A选择框_合4", "T按钮_4合"},   {"A选择框_绿波", "T按钮_绿波"},
      {"A选择框_水号", "T按钮_水"},   {"A选择框_6余5", "T按钮_6余5"}, {"A选择框_3头", "T按钮_3头"},
      {"A选择框_合大", "T按钮_合大"}, {"A选择框_2段", "T按钮_2段"},   {"A选择框_9合尾", "T按钮_9合尾"},
  };
  // Compared as stripped bodies: the two controls' full texts may differ only in the footer check.
  for (const auto& [a, t] : pairs) EXPECT_EQ(body(a), body(t)) << a;
}

// The count's "(" stands at its family's column (a Chinese character counts
// two columns, which is its GBK byte length), with at least one filler space
// before it, in every tip of a kill filter that carries a count.
TEST(Tips, CountsLineUpAtTheFamilyColumn) {
  // A column is the byte offset of "(" in the GBK body. For example, "0尾：10 20 30 40     (4码)"
  // gives 1+2+2 bytes, plus 11 for the numbers, plus 5 spaces, which is 21.
  const std::pair<const char*, int> columnOfFamily[] = {
      {"尾数类", 21}, {"大小尾", 84}, {"合单双", 84}, {"合大小", 84}, {"大小类", 84}, {"单双类", 84},
      {"半波类", 34}, {"半单双", 46}, {"半头类", 23}, {"合尾类", 23}, {"段数类", 27}, {"模三类", 58},
      {"模四类", 46}, {"模六类", 34}, {"模七类", 28}, {"波色类", 60},
  };
  int checked = 0;
  for (const auto& f : killFilters()) {
    const auto* cls = model::findClass(f.className);
    const std::string family = text::utf8(cls->family), name = text::utf8(cls->name);
    int column = -1;
    for (const auto& [fam, c] : columnOfFamily)
      if (family == fam) column = c;
    // String order puts 01合 through 09合 before "10合". Their two-digit prefix and padding put "("
    // at 22: "01合：01 10" is 11 bytes plus 11 spaces.
    if (family == "合数类") column = name < "10合" ? 22 : 21;
    if (family == "头数（门数）类") column = name == "0头" ? 45 : 44;
    // Families with no column (elements, zodiac halves) are skipped.
    if (column < 0) continue;
    const std::string content = findTip(f.control)->text.substr(kOpen.size());
    const auto open = content.find('(');
    EXPECT_EQ(static_cast<int>(open), column) << name;
    EXPECT_EQ(content[open - 1], ' ') << name;
    // The tail must be the class's member count, then 码), then the close tag, then the footer:
    // nothing else follows the count.
    EXPECT_EQ(content.substr(open), "(" + std::to_string(cls->members.size()) + gbk("码)") + kClose + tipFooter())
        << name;
    ++checked;
  }
  // Of 120 filters, 22 belong to skipped families, so 98 are checked.
  EXPECT_EQ(checked, 120 - 5 - 5 - 12) << "all but the number elements, zodiac elements and zodiac halves";
}

}  // namespace
}  // namespace corvanta::board
