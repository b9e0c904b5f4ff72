/*
 * Builds the rows of the draw-record table. The first eight columns come straight from a draw
 * line's fields, and eleven detail columns are derived from its special number, its zodiac and the
 * sum of its numbers. RecordGrid keeps one Slot per row. A Draw slot holds only an index into the
 * grid's own DrawRecordStore and computes its cell texts on request, while a Whole slot indexes a
 * fully built GridRow in whole_. provision sizes the slots, and fill then matches them against a
 * newly loaded store, rewriting only the rows whose fields differ and returning their 1-based
 * numbers.
 */
#include "records/RecordGrid.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "text/Gbk.h"

namespace corvanta::records {

// Header name and width per column, indexed like GridRow::cells and the column argument of
// cellText.
const std::array<ColumnSpec, kColumns>& recordColumns() {
  static const std::array<ColumnSpec, kColumns> c{{
      {"序号", 60},     {"年份/期数", 100}, {"开奖日期", 100}, {"大小序平码", 160}, {"落球序平码", 160},
      {"特别号码", 70}, {"特肖", 60},       {"五行", 60},      {"总和", 60},        {"特头", 60},
      {"特尾", 60},     {"特合", 60},       {"特单双", 60},    {"特大小", 60},      {"特波色", 60},
      {"特合单双", 70}, {"特合大小", 70},   {"特尾大小", 70},  {"家野", 70},
  }};
  return c;
}

namespace {

int digitValue(std::string_view s, std::size_t i) {
  // A missing or non-digit byte counts as 0, so even a short or damaged special field indexes
  // heads, tails and digitSums within range: two digits sum to at most 9 + 9 = 18.
  return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
}

struct Texts {
  std::string odd = text::gbk("单"), even = text::gbk("双");
  std::string big = text::gbk("大"), small = text::gbk("小");
  std::string red = text::gbk("红"), green = text::gbk("绿"), blue = text::gbk("蓝");
  std::string sumOdd = text::gbk("合单"), sumEven = text::gbk("合双");
  std::string sumBig = text::gbk("合大"), sumSmall = text::gbk("合小");
  std::string tailBig = text::gbk("大尾"), tailSmall = text::gbk("小尾");
  std::string domestic = text::gbk("家畜"), wild = text::gbk("野兽");
  std::string domesticAnimals = text::gbk("牛马羊鸡狗猪");
  // "0头".."9头", "0尾".."9尾", "0合".."18合": every head, tail and digit sum a special number can have.
  std::array<std::string, 10> heads, tails;
  std::array<std::string, 19> digitSums;
  // "0".."999": every sum of six two-digit numbers and a special number.
  std::array<std::string, 1000> numbers;
  Texts() {
    for (int d = 0; d < 10; ++d) {
      heads[d] = std::to_string(d) + text::gbk("头");
      tails[d] = std::to_string(d) + text::gbk("尾");
    }
    for (int d = 0; d < 19; ++d) digitSums[d] = std::to_string(d) + text::gbk("合");
    // The largest index ever looked up is 6 x 99 + 99 = 693, well inside these 1000 entries.
    for (int v = 0; v < 1000; ++v) numbers[v] = std::to_string(v);
  }
};
const Texts& texts() {
  // Built once, on first use; the views returned by detailCell and cellText point into it and stay
  // valid from then on.
  static const Texts t;
  return t;
}

// The wave-colour classes as space-delimited texts, tested in this order.
constexpr std::string_view kRedSet = " 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46 ";
constexpr std::string_view kGreenSet = " 05 06 11 16 17 21 22 27 28 32 33 38 39 43 44 49 ";
constexpr std::string_view kBlueSet = " 03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48 ";

bool inSet(std::string_view set, std::string_view special) {
  if (special.size() != 2) return false;
  // The two bytes are wrapped in spaces, so a match cannot straddle two entries: '07' finds ' 07 '
  // in kRedSet, and '70' is found nowhere.
  const char needle[4] = {' ', special[0], special[1], ' '};
  return set.find(std::string_view(needle, 4)) != std::string_view::npos;
}

bool isDomestic(std::string_view zodiac) {
  // Only a two-byte zodiac is looked up; any other length counts as wild.
  return zodiac.size() == 2 && text::contains(texts().domesticAnimals, zodiac);
}

struct DetailCell {
  std::string_view text;
  int background = kNoColour;
};

// Detail column 8 + k for k = 1..10, as a view into the fixed texts above.
DetailCell detailCell(int k, std::string_view special, std::string_view zodiac) {
  const Texts& t = texts();
  // Example special '37': d1 3, d2 7, v 37, s 10, giving 3头, 7尾, 10合, 单, 大 (37 > 24), 蓝 (37 is in
  // kBlueSet), 合双, 合大 (10 > 6) and 大尾 (7 > 4).
  const int d1 = digitValue(special, 0), d2 = digitValue(special, 1);
  const int v = 10 * d1 + d2, s = d1 + d2;
  auto pick = [](bool first, const std::string& a, const std::string& b) {
    // The first answer of each pair gets kGrey and the second kLightGrey, so the background tells
    // the two apart.
    return DetailCell{first ? a : b, first ? kGrey : kLightGrey};
  };
  switch (k) {
    // Head, tail and digit sum have no background.
    case 1: return {t.heads[d1]};
    case 2: return {t.tails[d2]};
    case 3: return {t.digitSums[s]};
    case 4: return pick(v % 2 == 1, t.odd, t.even);
    case 5: return pick(v > 24, t.big, t.small);
    case 6:
      if (inSet(kRedSet, special)) return {t.red, kRed};
      if (inSet(kGreenSet, special)) return {t.green, kGreen};
      if (inSet(kBlueSet, special)) return {t.blue, kBlue};
      // A number in none of the three sets, such as 00 or 50, gets an empty text and no colour.
      return {};
    case 7: return pick(s % 2 == 1, t.sumOdd, t.sumEven);
    case 8: return pick(s > 6, t.sumBig, t.sumSmall);
    case 9: return pick(d2 > 4, t.tailBig, t.tailSmall);
    case 10: return pick(isDomestic(zodiac), t.domestic, t.wild);
    default: return {};
  }
}

// Non-digit bytes count as 0, as they do in digitValue.
int specialValue(std::string_view special) { return 10 * digitValue(special, 0) + digitValue(special, 1); }

// Writes the six regular numbers of `line` sorted, two digits and a space
// each, into out[0..17]; returns their sum.
int sortRegulars(std::string_view line, char* out) {
  std::array<int, 6> n{};
  for (int k = 1; k <= 6; ++k) n[k - 1] = numberValue(regularNumber(line, k));  // a two-byte field: 0..99
  // Sorted ascending for column 3; column 4 keeps the numbers in draw order.
  std::sort(n.begin(), n.end());
  int total = 0;
  // Example: regulars 23 05 41 12 30 08 are written as '05 08 12 23 30 41 ', exactly 18 bytes with
  // a space after the last number as well.
  for (std::size_t k = 0; k < 6; ++k) {
    total += n[k];
    out[3 * k] = static_cast<char>('0' + n[k] / 10);
    out[3 * k + 1] = static_cast<char>('0' + n[k] % 10);
    out[3 * k + 2] = ' ';
  }
  return total;
}

}  // namespace

SpecialDetails specialDetails(std::string_view special, std::string_view zodiac, int sumOfRegulars) {
  SpecialDetails d;
  // Column 8, the total, never gets a colour, and detailCell leaves some other columns uncoloured
  // as well.
  d.backgrounds.fill(kNoColour);
  // The total of the six regulars and the special number, e.g. 150 + 37 = 187.
  d.texts[0] = std::to_string(sumOfRegulars + specialValue(special));
  for (int k = 1; k < 11; ++k) {
    const DetailCell c = detailCell(k, special, zodiac);
    d.texts[static_cast<std::size_t>(k)] = std::string(c.text);
    d.backgrounds[static_cast<std::size_t>(k)] = c.background;
  }
  return d;
}

std::string sortedRegularNumbers(std::string_view line, int* sum) {
  std::string out(18, ' ');
  const int total = sortRegulars(line, out.data());
  // sum may be null when only the text is wanted.
  if (sum) *sum = total;
  return out;
}

int ballNumber(std::string_view s) {
  // Only exactly two decimal digits count; '7', '7a' and '00' all give 0, which means no ball.
  if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return 0;
  const int v = numberValue(s);
  return v >= 1 && v <= 49 ? v : 0;
}

int GridRow::ball() const { return ballNumber(cells[kPictureColumn]); }

GridRow recordRow(std::string_view line, int rowNumber, bool detailed, bool coloured) {
  GridRow row;
  int s6 = 0;
  row.cells[0] = std::to_string(rowNumber);
  // The string_view fields are copied into the row's strings, so the row does not depend on line
  // once it is built.
  row.cells[1] = periodKey(line);
  row.cells[2] = drawDate(line);
  row.cells[3] = sortedRegularNumbers(line, &s6);
  row.cells[4] = regularNumbersInDrawOrder(line);
  row.cells[5] = specialNumber(line);
  row.cells[6] = specialZodiac(line);
  row.cells[7] = specialElement(line);
  // Without detailed, cells 8..18 stay empty; completeDetails later recognises such rows by an
  // empty cell 8 next to a filled cell 5.
  if (detailed) {
    SpecialDetails d = specialDetails(specialNumber(line), specialZodiac(line), s6);
    for (int c = 0; c < 11; ++c) {
      row.cells[8 + c] = std::move(d.texts[c]);
      // An uncoloured row keeps the backgrounds a GridRow starts with, even when it is detailed.
      if (coloured) row.backgrounds[8 + c] = d.backgrounds[c];
    }
  }
  return row;
}

void RecordGrid::reset() {
  // Every backing store is cleared along with the slots, because slot indices would otherwise
  // point into stores that no longer hold their rows.
  slots_.clear();
  lines_ = DrawRecordStore();
  whole_.clear();
}

void RecordGrid::appendRow(GridRow row) {
  Slot s;
  s.kind = Kind::Whole;
  // A Whole slot's index is its position in whole_, which only grows until reset.
  s.index = static_cast<std::uint32_t>(whole_.size());
  whole_.push_back(std::move(row));
  slots_.push_back(s);
}

void RecordGrid::setDraw(Slot& s, std::uint32_t line, int rowNumber, bool detailed, bool coloured) {
  // Replacing the whole slot drops the sorted numbers cached for the draw it showed before.
  s = Slot();
  s.kind = Kind::Draw;
  s.index = line;
  s.detailed = detailed;
  s.coloured = coloured;
  // The row number is kept as decimal text in the slot, so cellText column 0 can return a view
  // without building a string.
  const auto r = std::to_chars(s.number, s.number + sizeof s.number, rowNumber);
  s.numberLength = static_cast<std::uint8_t>(r.ptr - s.number);
}

void RecordGrid::appendDraw(std::string_view line, int rowNumber, bool detailed, bool coloured) {
  // Slots hold indices rather than views, so views that push_back invalidates in lines_ do not
  // matter to them.
  lines_.push_back(line);
  slots_.emplace_back();
  setDraw(slots_.back(), static_cast<std::uint32_t>(lines_.size() - 1), rowNumber, detailed, coloured);
}

const RecordGrid::Slot* RecordGrid::slot(int row) const {
  // Row 0 and rows at or past rowCount() have no slot; row r uses slots_[r - 1].
  if (row < 1 || row >= rowCount()) return nullptr;
  return &slots_[static_cast<std::size_t>(row - 1)];
}

void RecordGrid::makeSorted(const Slot& s) const {
  // The sort is cached in the slot on first use, so repeated painting sorts each draw once;
  // columns 3 and 8 share the cached result.
  if (s.sortedReady) return;
  s.sum = static_cast<std::uint16_t>(sortRegulars(lines_[s.index], s.sorted));
  s.sortedReady = true;
}

std::string_view RecordGrid::cellText(int row, int column) const {
  const Slot* s = slot(row);
  if (!s || column < 0 || column >= kColumns) return {};
  switch (s->kind) {
    case Kind::Empty: return {};
    case Kind::Whole: return whole_[s->index].cells[static_cast<std::size_t>(column)];
    case Kind::Draw: break;
  }
  const std::string_view line = lines_[s->index];
  switch (column) {
    case 0: return {s->number, s->numberLength};
    case 1: return periodKey(line);
    case 2: return drawDate(line);
    case 3: makeSorted(*s); return {s->sorted, sizeof s->sorted};
    case 4: return regularNumbersInDrawOrder(line);
    case 5: return specialNumber(line);
    case 6: return specialZodiac(line);
    case 7: return specialElement(line);
    default: break;
  }
  // A draw row not marked detailed leaves its detail columns blank.
  if (!s->detailed) return {};
  if (column == 8) {
    makeSorted(*s);
    // s->sum + special is at most 6 x 99 + 99 = 693, within the 1000 entries of numbers.
    return texts().numbers[static_cast<std::size_t>(s->sum + specialValue(specialNumber(line)))];
  }
  return detailCell(column - 8, specialNumber(line), specialZodiac(line)).text;
}

int RecordGrid::background(int row, int column) const {
  const Slot* s = slot(row);
  if (!s || column < 0 || column >= kColumns) return kNoColour;
  if (s->kind == Kind::Whole) return whole_[s->index].backgrounds[static_cast<std::size_t>(column)];
  // Columns 0..8 of a draw row never have a colour, which matches specialDetails leaving column 8
  // at kNoColour.
  if (s->kind == Kind::Empty || column <= 8 || !s->detailed || !s->coloured) return kNoColour;
  const std::string_view line = lines_[s->index];
  return detailCell(column - 8, specialNumber(line), specialZodiac(line)).background;
}

GridRow RecordGrid::row(int r) const {
  const Slot* s = slot(r);
  // Unlike cellText and background, which give an empty value for a bad row, this throws.
  if (!s) throw std::out_of_range("record grid row");
  if (s->kind == Kind::Whole) return whole_[s->index];
  GridRow out;
  for (int c = 0; c < kColumns; ++c) {
    // The views returned by cellText are copied into the row's own strings.
    out.cells[static_cast<std::size_t>(c)] = cellText(r, c);
    out.backgrounds[static_cast<std::size_t>(c)] = background(r, c);
  }
  return out;
}

// New slots are value-initialised Slots, and fill writes each one that does not already show its
// draw; shrinking drops the slots past draws.
void RecordGrid::provision(std::size_t draws) { slots_.resize(draws); }

// Whether a row already shows the fields of `line`: a draw corrected at the
// site (same period, another number) is written again. Every cell of a row is
// made from these fields, so a row that shows them shows the whole draw.
bool RecordGrid::showsDraw(const Slot& s, std::string_view line) const {
  switch (s.kind) {
    case Kind::Empty: return false;
    case Kind::Whole: {
      const auto& cells = whole_[s.index].cells;
      return cells[1] == periodKey(line) && cells[2] == drawDate(line) && cells[4] == regularNumbersInDrawOrder(line) &&
             cells[5] == specialNumber(line) && cells[6] == specialZodiac(line) && cells[7] == specialElement(line);
    }
    case Kind::Draw: break;
  }
  const std::string_view shown = lines_[s.index];
  return periodKey(shown) == periodKey(line) && drawDate(shown) == drawDate(line) &&
         regularNumbersInDrawOrder(shown) == regularNumbersInDrawOrder(line) &&
         specialNumber(shown) == specialNumber(line) && specialZodiac(shown) == specialZodiac(line) &&
         specialElement(shown) == specialElement(line);
}

std::vector<int> RecordGrid::fill(const DrawRecordStore& store, bool detailed) {
  std::vector<int> written;
  // Only the first n slots are matched with store lines. Slots beyond the store keep their own
  // draw, and store lines beyond the slots are not shown.
  const std::size_t n = std::min(store.size(), slots_.size());
  // The grid's lines become the store's: a row kept because it shows the
  // same fields shows the same cells from the store's line. Rows past the
  // store keep their own line.
  DrawRecordStore next = n == store.size() ? store : store.first(n);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (i >= n) {
      if (s.kind == Kind::Draw) {
        // Such a row's own line is appended to the new store and its index follows it. Example:
        // with 3 slots and a 2-line store, slot 2's old line becomes index 2 of next.
        next.push_back(lines_[s.index]);
        s.index = static_cast<std::uint32_t>(next.size() - 1);
      }
      continue;
    }
    if (showsDraw(s, store[i])) {
      // A matching Draw slot is pointed at the same line in the new store; its cached sort stays
      // valid because the fields are equal.
      if (s.kind == Kind::Draw) s.index = static_cast<std::uint32_t>(i);
      continue;
    }
    // Row i + 1 shows store line i, and a rewritten row is always marked coloured; written
    // collects these 1-based row numbers.
    setDraw(s, static_cast<std::uint32_t>(i), static_cast<int>(i + 1), detailed, true);
    written.push_back(static_cast<int>(i + 1));
  }
  // lines_ is swapped only after the loop, because showsDraw and the rows past the store read the
  // old lines while it runs.
  lines_ = std::move(next);
  return written;
}

bool RecordGrid::completeDetails(bool coloured) {
  bool changed = false;
  for (auto& s : slots_) {
    if (s.kind == Kind::Draw) {
      // A draw line shorter than 36 bytes has an empty special field and stays without details.
      if (s.detailed || specialNumber(lines_[s.index]).empty()) continue;
      s.detailed = true;
      s.coloured = coloured;
      changed = true;
      continue;
    }
    if (s.kind != Kind::Whole) continue;
    GridRow& row = whole_[s.index];
    // Rows without a special number, and rows that already have a total in cell 8, are left alone.
    if (row.cells[5].empty() || !row.cells[8].empty()) continue;
    // Column 3 holds the six regular numbers as two digits and a space each;
    // a number that does not parse counts as 0, as when the row was made.
    int sum = 0;
    const std::string& regulars = row.cells[3];
    // Stepping by 3 reads bytes 0-1, 3-4 and so on up to 15-16 of the 18-byte cell; a failed parse
    // leaves v at 0.
    for (std::size_t at = 0; at + 2 <= regulars.size(); at += 3) {
      int v = 0;
      std::from_chars(regulars.data() + at, regulars.data() + at + 2, v);
      sum += v;
    }
    SpecialDetails d = specialDetails(row.cells[5], row.cells[6], sum);
    for (std::size_t c = 0; c < 11; ++c) {
      row.cells[8 + c] = std::move(d.texts[c]);
      if (coloured) row.backgrounds[8 + c] = d.backgrounds[c];
    }
    changed = true;
  }
  // True when any row gained details, so a caller can tell whether anything changed.
  return changed;
}

}  // namespace corvanta::records
