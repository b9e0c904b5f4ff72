#include "board/Tips.h"

#include <array>
#include <map>
#include <stdexcept>

#include "board/KillFilters.h"
#include "model/NumberModel.h"
#include "model/YearCache.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

using model::numberList;
using text::gbk;

// How a family writes its members, and the display column at which the count's
// "(" starts (the label's first character is column 0; a Chinese character or
// full-width sign takes two columns, which in GBK is exactly its byte length).
enum class Form {
  CountAtColumn,      // label：numbers<fillers>(n码)
  WaveCountAtColumn,  // label： numbers<fillers>(n码)
  NumberElement,      // label： numbers   (n码)（每年一变）
  ZodiacElement,      // label：animals（固定不变）
  ZodiacHalf,         // label：animals
  Animal,             // label： 01 13 25 37 49 (each number after a space, one space at the end)
};

struct Style {
  Form form;
  int column = 0;
};

Style styleOf(const model::NumberClass& cls) {
  static const std::map<std::string, int> columns = [] {
    std::map<std::string, int> m;
    const std::pair<const char*, int> byFamily[] = {
        {"尾数类", 21}, {"大小尾", 84}, {"合单双", 84}, {"合大小", 84}, {"大小类", 84},
        {"单双类", 84}, {"半波类", 34}, {"半单双", 46}, {"半头类", 23}, {"合尾类", 23},
        {"段数类", 27}, {"模三类", 58}, {"模四类", 46}, {"模六类", 34}, {"模七类", 28},
    };
    for (auto [family, c] : byFamily) m[gbk(family)] = c;
    return m;
  }();
  static const std::string sumF = gbk("合数类"), headF = gbk("头数（门数）类"), waveF = gbk("波色类"),
                           elemF = gbk("五行类"), zodF = gbk("生肖类"), numberMark = gbk("号"), head0 = gbk("0头"),
                           sum10 = gbk("10合");
  if (auto it = columns.find(cls.family); it != columns.end()) return {Form::CountAtColumn, it->second};
  if (cls.family == sumF) return {Form::CountAtColumn, cls.name < sum10 ? 22 : 21};
  if (cls.family == headF) return {Form::CountAtColumn, cls.name == head0 ? 45 : 44};
  if (cls.family == waveF) return {Form::WaveCountAtColumn, 60};
  if (cls.family == elemF) return {cls.name.ends_with(numberMark) ? Form::NumberElement : Form::ZodiacElement};
  if (cls.family == zodF) {
    for (model::Animal a = 0; a < 12; ++a)
      if (cls.name == model::animalName(a)) return {Form::Animal};
    return {Form::ZodiacHalf};
  }
  throw std::logic_error("number class without a tip form");
}

// The label of a class in its tip: the class name, except that the heads also
// name their "door".
std::string labelOf(const model::NumberClass& cls) {
  static const std::map<std::string, std::string> doors = [] {
    std::map<std::string, std::string> m;
    const char* d[] = {"一", "二", "三", "四", "五"};
    for (int k = 0; k <= 4; ++k) m[gbk(std::to_string(k) + "头")] = gbk(std::to_string(k) + "头（" + d[k] + "门）");
    return m;
  }();
  auto it = doors.find(cls.name);
  return it == doors.end() ? cls.name : it->second;
}

// The animals that make up a class of whole zodiac slots, in cycle order 鼠..猪.
std::string animalList(const std::vector<int>& members, const model::NumberTable& table) {
  std::array<bool, 12> has{};
  for (int n : members) has[table.zodiacOf(n)] = true;
  std::string s;
  for (model::Animal a = 0; a < 12; ++a) {
    if (!has[a]) continue;
    if (!s.empty()) s += ' ';
    s += model::animalName(a);
  }
  return s;
}

std::string countText(const std::vector<int>& members) {
  return "(" + std::to_string(members.size()) + gbk("码") + ")";
}

// Pads `s` with spaces up to display column `column`.
void padTo(std::string& s, int column) {
  if (static_cast<int>(s.size()) < column) s.append(column - s.size(), ' ');
}

struct Hint {
  const char* control;
  const char* content;
};

const Hint kHints[] = {
    {"G编辑框_数据",
     "此处可以查询往期平码、特码、期数、日期、年份：<br>"
     "<br>"
     "<br>"
     "(1).查询平码：输入四位数数据，即可查询落球序6个平码开某号的数据。<br>"
     "              如‘p106’表示查询第1个平码是开06号的往期数据；<br>"
     "                ‘p518’表示查询第5个平码是开18号的往期数据；<br>"
     "              注：p为小写字母，p1为第1平码，p2为第2平码，以此类推。<br>"
     "<br>"
     "(2).查询特码：输入两位数特码，如‘08’；<br>"
     "<br>"
     "(3).查询期数：输入三位数期数，如‘018、118’；<br>"
     "<br>"
     "(4).查询日期：输入四位数日期，如1月8日输入‘0108’；<br>"
     "<br>"
     "(5).查询年份：输入四位数年份，如‘1988、2014’。<br>"
     "<br>"},
    {"G选择框_加入统计",
     "查询平码或特码同时显示下一期时，<br>"
     "才会把所查询到下一期相对应的数据加入统计（加入统计前会把统计数据清空）。<br>"
     "查询完毕后，请到【统计器】查看。"},
    {"F选择框_开奖记录显示详细项目",
     "开奖记录增加显示项目：总和、特头、特尾、特合、特单双、特大小、特波色、特合单双、特合大小、特尾大小、家野。"},
    {"F选择框_统计时过滤括号内容",
     "统计时，支持过滤括号内容。支持14种括号类型：【】（）〔〕()[]{}<>《》〖〗〈〉［］｛｝「」『』。"},
};

// The statistics page's class buttons, in button order: the button's caption and
// the class it stands for (the digit sums drop the leading zero, the waves and
// the number elements show only the colour or the element).
std::vector<std::pair<std::string, std::string>> statsButtons() {
  std::vector<std::pair<std::string, std::string>> v;
  auto same = [&v](const std::string& name) { v.emplace_back(name, name); };
  for (const char* a : {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"}) same(a);
  for (const char* w : {"红波", "绿波", "蓝波"}) same(w);  // named T按钮_红波 etc.
  for (const char* c : {"红单", "绿单", "蓝单", "红双", "绿双", "蓝双", "单",   "大",   "双",   "小",
                        "大单", "小单", "大双", "小双", "合单", "合双", "大尾", "小尾", "合大", "合小"})
    same(c);
  for (int k = 1; k <= 13; ++k)
    v.emplace_back(std::to_string(k) + "合", (k < 10 ? "0" : "") + std::to_string(k) + "合");
  for (int k = 0; k <= 4; ++k) same(std::to_string(k) + "头");
  for (int k = 0; k <= 4; ++k) same(std::to_string(k) + "头单");
  for (int k = 0; k <= 4; ++k) same(std::to_string(k) + "头双");
  for (int k = 0; k <= 9; ++k) same(std::to_string(k) + "合尾");
  for (int m : {3, 4, 6, 7})
    for (int k = 0; k < m; ++k) same(std::to_string(m) + "余" + std::to_string(k));
  for (int k = 0; k <= 9; ++k) same(std::to_string(k) + "尾");
  for (int k = 1; k <= 7; ++k) same(std::to_string(k) + "段");
  for (const char* e : {"金", "木", "水", "火", "土"}) v.emplace_back(e, std::string(e) + "号");
  return v;
}

struct Tables {
  std::vector<TipEntry> entries;
  std::map<std::string, std::size_t, std::less<>> index;
};

Tables buildTables(const model::NumberTable& table) {
  Tables t;
  auto add = [&t](std::string control, std::string text) {
    t.index.emplace(control, t.entries.size());
    t.entries.push_back({std::move(control), std::move(text)});
  };
  // The tips of classes grouped by animal or element are headed by the table
  // they list, except under the standard table, whose tips stay as they were.
  const std::string heading =
      table.year() == model::kTableYear ? std::string() : model::tableName(table.year()) + "<br>";
  auto classTip = [&table, &heading](const std::string& gbkClass) {
    const auto* cls = table.findClass(gbkClass);
    if (!cls) throw std::logic_error("tip for a class that does not exist");
    const Form form = styleOf(*cls).form;
    const bool byTable =
        form == Form::NumberElement || form == Form::ZodiacElement || form == Form::ZodiacHalf || form == Form::Animal;
    return tipBody((byTable ? heading : std::string()) + classTipContent(*cls, table)) + tipFooter();
  };
  for (const auto& f : killFilters(table)) add(f.control, classTip(f.className));
  const std::string statsPrefix = gbk("T按钮_");
  for (const auto& [caption, cls] : statsButtons()) add(statsPrefix + gbk(caption), classTip(gbk(cls)));
  for (const auto& h : kHints) add(gbk(h.control), tipBody(gbk(h.content)) + tipFooter());
  return t;
}

const Tables& tables(const model::NumberTable& table) { return model::builtForYear<buildTables>(table); }
const Tables& tables() { return model::builtForStandardTable<buildTables>(); }

const TipEntry* find(const Tables& t, std::string_view gbkControl) {
  auto it = t.index.find(gbkControl);
  return it == t.index.end() ? nullptr : &t.entries[it->second];
}

}  // namespace

const std::string& tipFooter() {
  static const std::string footer =
      gbk("<br><hr color=red><br>") + gbk("Corvanta2018　使用中有疑问，请看【帮助】页的说明。");
  return footer;
}

std::string tipBody(std::string_view gbkContent) {
  return "<font color=#0000FF>" + std::string(gbkContent) + "</font>";
}

std::string classTipContent(const model::NumberClass& cls) { return classTipContent(cls, model::standardTable()); }

std::string classTipContent(const model::NumberClass& cls, const model::NumberTable& table) {
  static const std::string colon = gbk("："), yearly = gbk("（每年一变）"), fixed = gbk("（固定不变）");
  const Style st = styleOf(cls);
  std::string s = labelOf(cls) + colon;
  switch (st.form) {
    case Form::WaveCountAtColumn: s += ' '; [[fallthrough]];
    case Form::CountAtColumn:
      s += numberList(cls.members);
      padTo(s, st.column);
      s += countText(cls.members);
      break;
    case Form::NumberElement: s += ' ' + numberList(cls.members) + "   " + countText(cls.members) + yearly; break;
    case Form::ZodiacElement: s += animalList(cls.members, table) + fixed; break;
    case Form::ZodiacHalf: s += animalList(cls.members, table); break;
    case Form::Animal:
      for (int n : cls.members) s += ' ' + text::twoDigits(n);
      s += ' ';
      break;
  }
  return s;
}

const std::vector<TipEntry>& tipTable() { return tables().entries; }
const std::vector<TipEntry>& tipTable(const model::NumberTable& table) { return tables(table).entries; }

const TipEntry* findTip(std::string_view gbkControl) { return find(tables(), gbkControl); }
const TipEntry* findTip(std::string_view gbkControl, const model::NumberTable& table) {
  return find(tables(table), gbkControl);
}

}  // namespace corvanta::board
