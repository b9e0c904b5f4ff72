// The number-attributes page's reference text, laid out from the catalogue.
// In GBK a Chinese character or full-width sign is two bytes and two display
// columns, every other character one byte and one column, so display columns
// are byte offsets here.
#include <algorithm>
#include <string>
#include <vector>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::model {
namespace {
using text::gbk;

std::string classLine(const std::string& label, const std::string& members) {
  return " " + label + gbk("：") + members;
}

std::string classLine(const std::string& label, const NumberClass& c) {
  return classLine(label, numberList(c.members));
}

struct Block {
  std::vector<std::string> lines;
  std::vector<int> counts;  // member count per line, when the block carries counts
};

// Appends the counts of a block, each starting at `column`, or two columns
// after the block's longest line when column is 0.
std::vector<std::string> withCounts(const Block& b, std::size_t column = 0) {
  if (column == 0) {
    for (const auto& l : b.lines) column = std::max(column, l.size() + 2);
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < b.lines.size(); ++i) {
    std::string l = b.lines[i];
    if (l.size() < column) l.append(column - l.size(), ' ');
    l += "(" + std::to_string(b.counts[i]) + gbk("码") + ")";
    out.push_back(l);
  }
  return out;
}

Block countedBlock(const NumberTable& t, std::initializer_list<std::pair<const char*, const char*>> labelAndClass) {
  Block b;
  for (auto [label, name] : labelAndClass) {
    const auto& c = t.classNamed(name);
    b.lines.push_back(classLine(gbk(label), c));
    b.counts.push_back(static_cast<int>(c.members.size()));
  }
  return b;
}

Block countedBlock(const NumberTable& t, std::initializer_list<const char*> names) {
  Block b;
  for (const char* name : names) {
    const auto& c = t.classNamed(name);
    b.lines.push_back(classLine(gbk(name), c));
    b.counts.push_back(static_cast<int>(c.members.size()));
  }
  return b;
}

std::string title(const char* t) { return " " + gbk("〓〓【") + gbk(t) + gbk("】〓〓"); }

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

std::string animalList(const std::vector<Animal>& animals) {
  std::string s;
  for (Animal a : animals) {
    if (!s.empty()) s += ' ';
    s += animalName(a);
  }
  return s;
}

// A section of the text: its lines, the title first.
using Section = std::vector<std::string>;
using Sections = std::vector<Section>;

// The number elements of the table year and the fourteen years before it
// (2004 .. 2018 for the standard table).
constexpr int kElementYears = 15;
// Where the member counts of the two-class sections start.
constexpr std::size_t kFixedColumn = 85;

// A section of one line per class named k (as two digits when asked) and
// `suffix`, for k in [from, to].
Section classRun(const NumberTable& t, const char* heading, int from, int to, const char* suffix, bool twoDigits) {
  Section s{title(heading)};
  for (int k = from; k <= to; ++k) {
    const auto name = (twoDigits ? text::twoDigits(k) : std::to_string(k)) + gbk(suffix);
    s.push_back(classLine(name, *t.findClass(name)));
  }
  return s;
}

// 尾数类, 合尾类, 合数类.
void addDigitSections(const NumberTable& t, Sections& sections) {
  sections.push_back(classRun(t, "尾数类", 0, 9, "尾", false));
  sections.push_back(classRun(t, "合尾类", 0, 9, "合尾", false));
  sections.push_back(classRun(t, "合数类", 1, 13, "合", true));
}

// 五行类: the number elements of kElementYears years, then the fixed animal elements.
Section elementSection(const NumberTable& t) {
  Section s{title("五行类"), " " + gbk("号码（每年一变）："), ""};
  const int firstYear = t.year() - kElementYears + 1;
  for (int year = firstYear; year <= t.year(); ++year) {
    if (year != firstYear) s.push_back("");
    s.push_back(" [" + std::to_string(year) + gbk("年五行") + "]");
    for (auto e : allElements()) {
      std::vector<int> members;
      for (int n = 1; n <= kNumbers; ++n)
        if (numberElement(n, year) == e) members.push_back(n);
      s.push_back(classLine(elementName(e), numberList(members)));
    }
  }
  s.push_back("");
  s.push_back(" " + gbk("生肖（固定不变）："));
  for (auto e : allElements()) {
    std::vector<Animal> animals;
    for (Animal a = 0; a < 12; ++a)
      if (animalElement(a) == e) animals.push_back(a);
    s.push_back(classLine(elementName(e) + gbk("肖"), animalList(animals)));
  }
  return s;
}

// 生肖类: the slots, then the halves of the animals.
Section zodiacSection(const NumberTable& t) {
  Section s{title("生肖类"), " " + gbk("生肖（01、02、03……肖。固定不变）：")};
  for (int k = 1; k <= kSlots; ++k) {
    const auto name = text::twoDigits(k) + gbk("肖");
    s.push_back(classLine(name, *t.findClass(name)));
  }
  const char* halves[][2] = {{"天肖", "地肖"}, {"前肖", "后肖"}, {"家畜", "野兽"},
                             {"阴肖", "阳肖"}, {"吉肖", "凶肖"}, {"单笔画生肖", "双笔画生肖"}};
  for (auto& pair : halves) {
    s.push_back("");
    for (const char* half : pair) {
      // The animals of a half are those whose slot numbers all lie in it.
      const auto& members = t.classNamed(half).members;
      std::vector<Animal> animals;
      for (Animal a = 0; a < 12; ++a)
        if (std::find(members.begin(), members.end(), t.slotOfAnimal(a)) != members.end()) animals.push_back(a);
      s.push_back(classLine(gbk(half), animalList(animals)));
    }
  }
  return s;
}

// 段数类, 头数（门数）类, 半头类.
void addSegmentSections(const NumberTable& t, Sections& sections) {
  sections.push_back(classRun(t, "段数类", 1, 7, "段", false));
  const char* doors[] = {"一门", "二门", "三门", "四门", "五门"};
  Section s{title("头数（门数）类")};
  for (int k = 0; k <= 4; ++k) {
    const auto name = std::to_string(k) + gbk("头");
    s.push_back(classLine(name + gbk("（") + gbk(doors[k]) + gbk("）"), *t.findClass(name)));
  }
  sections.push_back(s);
  s = {title("半头类")};
  for (int k = 0; k <= 4; ++k) {
    for (const char* half : {"头双", "头单"}) {
      const auto name = std::to_string(k) + gbk(half);
      s.push_back(classLine(name, *t.findClass(name)));
    }
  }
  sections.push_back(s);
}

// The sections whose lines carry member counts.
void addCountedSections(const NumberTable& t, Sections& sections) {
  auto counted = [&](const char* heading, const Block& b, std::size_t column = 0) {
    Section s{title(heading)};
    append(s, withCounts(b, column));
    sections.push_back(s);
  };
  counted("波色类", countedBlock(t, {{"红", "红波"}, {"蓝", "蓝波"}, {"绿", "绿波"}}));
  counted("半波类", countedBlock(t, {"红双", "红单", "蓝双", "蓝单", "绿双", "绿单"}));
  counted("半单双", countedBlock(t, {"小双", "小单", "大双", "大单"}));
  counted("模三类", countedBlock(t, {"3余0", "3余1", "3余2"}));
  counted("模四类", countedBlock(t, {"4余0", "4余1", "4余2", "4余3"}));
  counted("模六类", countedBlock(t, {"6余0", "6余1", "6余2", "6余3", "6余4", "6余5"}));
  counted("模七类", countedBlock(t, {"7余0", "7余1", "7余2", "7余3", "7余4", "7余5", "7余6"}));
  counted("单双类", countedBlock(t, {"单", "双"}), kFixedColumn);
  counted("合单双", countedBlock(t, {"合单", "合双"}), kFixedColumn);
  counted("大小类", countedBlock(t, {"小", "大"}), kFixedColumn);
  counted("大小尾", countedBlock(t, {"小尾", "大尾"}), kFixedColumn);
  counted("合大小", countedBlock(t, {"合小", "合大"}), kFixedColumn);

  Section s{title("码　类")};
  append(s, withCounts(countedBlock(t, {"东　码", "南　码", "西　码", "北　码"})));
  for (auto pair : {std::pair{"前落码", "后落码"}, std::pair{"内围码", "外围码"}, std::pair{"楼上码", "楼下码"},
                    std::pair{"左边码", "右边码"}}) {
    s.push_back("");
    append(s, withCounts(countedBlock(t, {pair.first, pair.second}), kFixedColumn));
  }
  sections.push_back(s);
}

std::string build(const NumberTable& t) {
  Sections sections;
  addDigitSections(t, sections);
  sections.push_back(elementSection(t));
  sections.push_back(zodiacSection(t));
  addSegmentSections(t, sections);
  addCountedSections(t, sections);

  std::string out = "\r\n";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (i) out += "\r\n";
    for (const auto& l : sections[i]) out += l + "\r\n";
  }
  return out;
}

}  // namespace

const std::string& referenceText() {
  static const std::string t = build(standardTable());
  return t;
}

std::string referenceText(const NumberTable& table) { return build(table); }

}  // namespace corvanta::model
