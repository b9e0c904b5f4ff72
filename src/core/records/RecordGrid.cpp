#include "records/RecordGrid.h"

#include <algorithm>

#include "text/Gbk.h"

namespace corvanta::records {

const std::array<ColumnSpec, kColumns>& recordColumns() {
  static const std::array<ColumnSpec, kColumns> c{{
      {"序号", 60}, {"年份/期数", 100}, {"开奖日期", 100}, {"大小序平码", 160}, {"落球序平码", 160},
      {"特别号码", 70}, {"特肖", 60}, {"五行", 60}, {"总和", 60}, {"特头", 60}, {"特尾", 60},
      {"特合", 60}, {"特单双", 60}, {"特大小", 60}, {"特波色", 60}, {"特合单双", 70},
      {"特合大小", 70}, {"特尾大小", 70}, {"家野", 70},
  }};
  return c;
}

namespace {

int digitValue(std::string_view s, std::size_t i) {
  return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
}

struct Texts {
  std::string head = text::gbk("头"), tail = text::gbk("尾"), sum = text::gbk("合");
  std::string odd = text::gbk("单"), even = text::gbk("双");
  std::string big = text::gbk("大"), small = text::gbk("小");
  std::string red = text::gbk("红"), green = text::gbk("绿"), blue = text::gbk("蓝");
  std::string sumOdd = text::gbk("合单"), sumEven = text::gbk("合双");
  std::string sumBig = text::gbk("合大"), sumSmall = text::gbk("合小");
  std::string tailBig = text::gbk("大尾"), tailSmall = text::gbk("小尾");
  std::string domestic = text::gbk("家畜"), wild = text::gbk("野兽");
  std::string domesticAnimals = text::gbk("牛马羊鸡狗猪");
};
const Texts& texts() {
  static const Texts t;
  return t;
}

// The wave-colour classes as space-delimited texts, tested in this order.
constexpr std::string_view kRedSet = " 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46 ";
constexpr std::string_view kGreenSet = " 05 06 11 16 17 21 22 27 28 32 33 38 39 43 44 49 ";
constexpr std::string_view kBlueSet = " 03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48 ";

bool inSet(std::string_view set, std::string_view special) {
  if (special.size() != 2) return false;
  std::string needle = " ";
  needle.append(special).push_back(' ');
  return set.find(needle) != std::string_view::npos;
}

bool isDomestic(std::string_view zodiac) {
  return zodiac.size() == 2 && text::contains(texts().domesticAnimals, zodiac);
}

}  // namespace

SpecialDetails specialDetails(std::string_view special, std::string_view zodiac, int sumOfRegulars) {
  const Texts& t = texts();
  const int d1 = digitValue(special, 0), d2 = digitValue(special, 1);
  const int v = 10 * d1 + d2, s = d1 + d2;
  auto pick = [](bool first, const std::string& a, const std::string& b) { return first ? a : b; };
  auto shade = [](bool first) { return first ? kGrey : kLightGrey; };
  SpecialDetails d;
  d.backgrounds.fill(kNoColour);
  d.texts[0] = std::to_string(sumOfRegulars + v);
  d.texts[1] = std::to_string(d1) + t.head;
  d.texts[2] = std::to_string(d2) + t.tail;
  d.texts[3] = std::to_string(s) + t.sum;
  d.texts[4] = pick(v % 2 == 1, t.odd, t.even), d.backgrounds[4] = shade(v % 2 == 1);
  d.texts[5] = pick(v > 24, t.big, t.small), d.backgrounds[5] = shade(v > 24);
  if (inSet(kRedSet, special)) d.texts[6] = t.red, d.backgrounds[6] = kRed;
  else if (inSet(kGreenSet, special)) d.texts[6] = t.green, d.backgrounds[6] = kGreen;
  else if (inSet(kBlueSet, special)) d.texts[6] = t.blue, d.backgrounds[6] = kBlue;
  d.texts[7] = pick(s % 2 == 1, t.sumOdd, t.sumEven), d.backgrounds[7] = shade(s % 2 == 1);
  d.texts[8] = pick(s > 6, t.sumBig, t.sumSmall), d.backgrounds[8] = shade(s > 6);
  d.texts[9] = pick(d2 > 4, t.tailBig, t.tailSmall), d.backgrounds[9] = shade(d2 > 4);
  const bool domestic = isDomestic(zodiac);
  d.texts[10] = pick(domestic, t.domestic, t.wild), d.backgrounds[10] = shade(domestic);
  return d;
}

std::string sortedRegularNumbers(std::string_view line, int* sum) {
  std::array<int, 6> n{};
  for (int k = 1; k <= 6; ++k) n[k - 1] = numberValue(regularNumber(line, k));
  std::sort(n.begin(), n.end());
  std::string out;
  out.reserve(18);
  int total = 0;
  for (int v : n) {
    total += v;
    out += v < 10 ? "0" + std::to_string(v) : std::to_string(v);
    out += ' ';
  }
  if (sum) *sum = total;
  return out;
}

int GridRow::ball() const {
  const std::string& s = cells[kPictureColumn];
  if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return 0;
  const int v = numberValue(s);
  return v >= 1 && v <= 49 ? v : 0;
}

GridRow recordRow(std::string_view line, int rowNumber, bool detailed, bool coloured) {
  GridRow row;
  int s6 = 0;
  row.cells[0] = std::to_string(rowNumber);
  row.cells[1] = periodKey(line);
  row.cells[2] = drawDate(line);
  row.cells[3] = sortedRegularNumbers(line, &s6);
  row.cells[4] = regularNumbersInDrawOrder(line);
  row.cells[5] = specialNumber(line);
  row.cells[6] = specialZodiac(line);
  row.cells[7] = specialElement(line);
  if (detailed) {
    SpecialDetails d = specialDetails(specialNumber(line), specialZodiac(line), s6);
    for (int c = 0; c < 11; ++c) {
      row.cells[8 + c] = std::move(d.texts[c]);
      if (coloured) row.backgrounds[8 + c] = d.backgrounds[c];
    }
  }
  return row;
}

std::string_view RecordGrid::cellText(int row, int column) const {
  if (row < 1 || row >= rowCount() || column < 0 || column >= kColumns) return {};
  return rows_[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(column)];
}

void RecordGrid::provision(std::size_t draws) { rows_.resize(draws); }

namespace {
// Whether a row already shows the fields of `line`: a draw corrected at the
// site (same period, another number) is written again.
bool showsDraw(const GridRow& row, std::string_view line) {
  return row.cells[1] == periodKey(line) && row.cells[2] == drawDate(line) &&
         row.cells[4] == regularNumbersInDrawOrder(line) && row.cells[5] == specialNumber(line) &&
         row.cells[6] == specialZodiac(line) && row.cells[7] == specialElement(line);
}
}  // namespace

std::vector<int> RecordGrid::fill(const DrawRecordStore& store, bool detailed) {
  std::vector<int> written;
  for (std::size_t i = 0; i < store.size() && i < rows_.size(); ++i) {
    const std::string_view line = store[i];
    if (showsDraw(rows_[i], line)) continue;
    rows_[i] = recordRow(line, static_cast<int>(i + 1), detailed, true);
    written.push_back(static_cast<int>(i + 1));
  }
  return written;
}

}  // namespace corvanta::records
