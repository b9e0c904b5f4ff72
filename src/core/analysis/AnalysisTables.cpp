/*
 * Turns a finished Analysis into text. buildTable fills a Table of GBK title, header and rows for
 * one TableId, and tabText or csvText serialise it; the CSV form converts each cell to UTF-8 and
 * quotes it. The trend grid also has a streaming path, writeTrend, which writes the same layout
 * straight from the analysis without building a Table. Range titles and file names share one rule,
 * wholeHistory, for when a range counts as the whole history. reportText joins several tables and
 * sentences into one report.
 */
#include "analysis/AnalysisTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::analysis {
namespace {

using text::gbk;

// Converts UTF-8 literals to GBK, as every Table cell is GBK.
std::vector<std::string> gbkRow(std::initializer_list<const char*> utf8) {
  std::vector<std::string> v;
  for (const char* s : utf8) v.push_back(gbk(s));
  return v;
}

std::string number(int v) { return std::to_string(v); }

// Quotes only a field holding a comma, quote, CR or LF, and doubles each quote: a"b becomes
// "a""b", and abc stays as it is.
std::string csvField(const std::string& utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

}  // namespace

// The order must match TableId's, because tableNamed turns the index into the enumerator.
const std::vector<std::string>& tableNames() {
  static const std::vector<std::string> names{"frequency",     "hotcold", "gaps", "trend",
                                              "distributions", "tests",   "pairs"};
  return names;
}

// Exact, case-sensitive match; an unknown name gives nullopt.
std::optional<TableId> tableNamed(std::string_view name) {
  const auto& names = tableNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<TableId>(i);
  return std::nullopt;
}

// Rounds to two decimals: 3.14159 gives "3.14".
std::string decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Only values strictly below 0.0001 become "<0.0001"; 0.0001 prints as "0.0001", and 0.04567 as
// "0.0457".
std::string pValueText(double p) {
  if (p < 0.0001) return "<0.0001";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", p);
  return buf;
}

namespace {
// True when nothing was cut off: no count asked (0), more asked than the range holds, or a known
// history fully asked for. With 100 drawn, 100 asked and history 500 it is false; with history 500
// and 500 asked it is true.
bool wholeHistory(std::size_t drawn, std::size_t requested, std::size_t history) {
  return requested == 0 || requested > drawn || (history > 0 && requested >= history);
}
}  // namespace

std::string rangeFileName(const Analysis& a, std::size_t requested, std::size_t history) {
  return rangeFileName(a, requested, history, a.scope);
}

// Unlike the title, periods are joined by '-' without brackets, and an empty range gets no period
// part.
std::string rangeFileName(const Analysis& a, std::size_t requested, std::size_t history, Scope scope) {
  std::string s = (wholeHistory(a.drawCount(), requested, history) ? gbk("全部") : gbk("最近")) +
                  std::to_string(a.drawCount()) + gbk("期");
  if (a.drawCount() > 0) s += "_" + a.draws.front().period + "-" + a.draws.back().period;
  return s + gbk(scope == Scope::Special ? "_特码" : "_全部七码");
}

std::string rangeTitle(const Analysis& a, std::size_t requested, std::size_t history) {
  return rangeTitle(a.draws, a.scope, requested, history);
}

// Works from the span alone, so a range that was never analysed gets the same wording.
std::string rangeTitle(std::span<const Draw> range, Scope scope, std::size_t requested, std::size_t history) {
  const std::size_t n = range.size();
  std::string s = (wholeHistory(n, requested, history) ? gbk("全部") : gbk("最近")) + std::to_string(n) + gbk("期");
  if (n > 0) s += gbk("（") + range.front().period + gbk("期至") + range.back().period + gbk("期）");
  return s + gbk(scope == Scope::Special ? "，特码" : "，全部七码");
}

std::string rankedText(const RankedList& list) {
  std::string s;
  for (const auto& r : list.entries) {
    if (!s.empty()) s += ' ';
    // The count and what it is ranked against, so that the order reads right
    // where ranges differ ("47（88次，期望80.96）" before "08（96次，期望92.40）").
    s += text::twoDigits(r.number) + gbk("（") + number(r.count) + gbk("次，期望") + decimal(r.expected) + gbk("）");
  }
  // The tie note repeats the last listed entry's count, and is skipped for an empty list even when
  // tiedBeyond is set.
  if (list.tiedBeyond > 0 && !list.entries.empty())
    s += gbk("；另有") + number(list.tiedBeyond) + gbk("个号码也是") + number(list.entries.back().count) +
         gbk("次，未列出");
  return s;
}

// One case per table, each its title, header and rows side by side: long as
// a whole, but each case reads on its own and a new table is one case more.
Table buildTable(const Analysis& a, TableId id) {
  Table t;
  switch (id) {
    case TableId::Frequency:
      t.title = gbk("冷热");
      t.header = gbkRow({"号码", "波色", "出现次数", "期望次数"});
      // a.numbers is indexed by the number itself, 1 to kNumbers.
      for (int n = 1; n <= kNumbers; ++n)
        t.rows.push_back({text::twoDigits(n), model::waveName(model::attributes(n).wave), number(a.numbers[n].count),
                          decimal(a.numbers[n].expected)});
      break;
    case TableId::HotCold: {
      t.title = gbk("冷热号");
      t.header = gbkRow({"名次", "热号", "次数", "冷号", "次数"});
      // Hot and cold share the rank i, so a.cold needs at least as many entries as a.hot.
      for (std::size_t i = 0; i < a.hot.entries.size(); ++i)
        t.rows.push_back({number(static_cast<int>(i) + 1), text::twoDigits(a.hot.entries[i].number),
                          number(a.hot.entries[i].count), text::twoDigits(a.cold.entries[i].number),
                          number(a.cold.entries[i].count)});
      break;
    }
    case TableId::Gaps:
      t.title = gbk("遗漏");
      t.header = gbkRow({"号码", "出现次数", "当前遗漏", "最大遗漏", "平均遗漏"});
      for (int n = 1; n <= kNumbers; ++n) {
        const auto& s = a.numbers[n];
        // A number no draw of the range could hold has no gaps.
        if (s.possible == 0) t.rows.push_back({text::twoDigits(n), number(s.count), "-", "-", "-"});
        else
          t.rows.push_back(
              {text::twoDigits(n), number(s.count), number(s.currentGap), number(s.longestGap), decimal(s.averageGap)});
      }
      break;
    case TableId::Trend: {
      t.title = gbk("走势图");
      t.header = gbkRow({"期数", "日期"});
      const auto& columns = trendColumnNames();
      t.header.insert(t.header.end(), columns.begin(), columns.end());
      t.rows.reserve(a.drawCount());
      // A running gap is at most the number of draws: their texts are made once.
      std::vector<std::string> gapTexts(a.drawCount() + 1);
      // Index v holds the text of v, so a gap is looked up rather than formatted per cell.
      for (std::size_t v = 0; v < gapTexts.size(); ++v) gapTexts[v] = std::to_string(v);
      for (std::size_t r = 0; r < a.drawCount(); ++r) {
        std::vector<std::string> row;
        row.reserve(2 + kTrendColumns);
        row.push_back(a.draws[r].period);
        row.push_back(a.draws[r].date);
        for (int c = 0; c < kTrendColumns; ++c) {
          // A value of 0 writes the column's own name, a negative value an empty cell, and a
          // positive one its number: 3 gives "3".
          const int v = a.trendCell(r, c);
          row.push_back(v == 0  ? columns[static_cast<std::size_t>(c)]
                        : v < 0 ? std::string()
                                : gapTexts[static_cast<std::size_t>(v)]);
        }
        t.rows.push_back(std::move(row));
      }
      break;
    }
    case TableId::Distributions:
      t.title = gbk("属性分布");
      t.header = gbkRow({"属性", "类别", "号码数", "出现次数", "期望次数"});
      for (const auto& d : a.distributions)
        for (const auto& c : d.classes)
          t.rows.push_back({attributeName(d.attribute), c.name,
                            c.size == std::floor(c.size) ? number(static_cast<int>(c.size)) : decimal(c.size),
                            number(c.observed), decimal(c.expected)});
      break;
    case TableId::Tests:
      t.title = gbk("检验");
      t.header = gbkRow({"检验对象", "卡方值", "自由度", "p值", "结论", "说明", "合并校正p值"});
      for (const auto& test : a.tests) {
        const auto& r = test.result;
        // For too few draws the corrected p-value shows "-" rather than a number.
        t.rows.push_back({test.subject, decimal(r.statistic), number(r.degreesOfFreedom), pValueText(r.pValue),
                          verdictName(r.verdict), verdictSentence(r, a.drawCount()),
                          r.verdict == Verdict::TooFewDraws ? std::string("-") : pValueText(test.holmP)});
      }
      // The page's verdict over all its tests together.
      t.rows.push_back({gbk("综合结论"), "-", "-", "-", verdictName(a.overall.verdict), overallSentence(a),
                        a.overall.verdict == Verdict::TooFewDraws ? std::string("-") : pValueText(a.overall.p)});
      break;
    case TableId::Pairs:
      t.title = gbk("同出");
      t.header = gbkRow({"名次", "号码对", "同出次数", "期望次数"});
      for (std::size_t i = 0; i < a.pairs.size(); ++i) {
        const auto& p = a.pairs[i];
        t.rows.push_back({number(static_cast<int>(i) + 1), text::twoDigits(p.first) + ' ' + text::twoDigits(p.second),
                          number(p.count), decimal(a.expectedPairCount(p.first, p.second))});
      }
      break;
  }
  return t;
}

// Header first, then rows. Every line, the last included, ends in CR LF, and cells are joined by
// tabs as they are, without quoting.
std::string tabText(const Table& t) {
  std::string out;
  auto line = [&out](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) out += '\t';
      out += cells[i];
    }
    out += "\r\n";
  };
  line(t.header);
  for (const auto& row : t.rows) line(row);
  return out;
}

// The byte-order mark comes before the optional title; the GBK title and each cell are converted
// to UTF-8 before quoting.
std::string csvText(const Table& t, const std::string& title) {
  std::string out = "\xEF\xBB\xBF";
  if (!title.empty()) out += csvField(text::utf8(title)) + "\r\n";
  auto line = [&out](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) out += ',';
      out += csvField(text::utf8(cells[i]));
    }
    out += "\r\n";
  };
  line(t.header);
  for (const auto& row : t.rows) line(row);
  return out;
}

namespace {

// Writes the trend grid with `cell` mapping each text to its form in the
// output (GBK as is, UTF-8, or a CSV field in UTF-8) and `sep` / `eol`
// between cells and lines. Column names go through `cell` once; periods and
// dates of digits alone and the gap numbers read the same in every form and
// are written as they are.
template <typename Cell>
void writeTrend(std::string& out, const Analysis& a, Cell cell, char sep, std::string_view eol) {
  const auto& columns = trendColumnNames();
  std::vector<std::string> names;
  names.reserve(columns.size());
  // Column names are mapped once, as each appears in every row.
  for (const auto& c : columns) names.push_back(cell(c));
  const std::size_t rows = a.drawCount();
  // Period and date, 69 cells of at most a few digits each, and the separators.
  std::size_t widest = 3;
  for (const auto& n : names) widest = std::max(widest, n.size());
  // Each line reserves 32 bytes for period and date, the line end, and a separator plus the widest
  // text per column. With 999 rows, CR LF and widest 6, that is 1000 * (34 + 7 * kTrendColumns)
  // bytes.
  out.reserve(out.size() + (rows + 1) * (32 + eol.size() + kTrendColumns * (1 + widest)));
  // Texts of digits only skip cell, as they read the same in GBK, UTF-8 and unquoted CSV. An empty
  // text counts as digits and writes nothing.
  auto plain = [&](const std::string& s) {
    if (std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) out += s;
    else out += cell(s);
  };
  out += cell(gbk("期数"));
  out += sep;
  out += cell(gbk("日期"));
  for (const auto& n : names) {
    out += sep;
    out += n;
  }
  out += eol;
  // 24 bytes hold any int std::to_chars writes, sign included.
  char digits[24];
  for (std::size_t r = 0; r < rows; ++r) {
    plain(a.draws[r].period);
    out += sep;
    plain(a.draws[r].date);
    for (int c = 0; c < kTrendColumns; ++c) {
      out += sep;
      const int v = a.trendCell(r, c);
      if (v == 0) {
        out += names[static_cast<std::size_t>(c)];
      } else if (v > 0) {
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, end);
      }
    }
    out += eol;
  }
}

}  // namespace

// The identity mapping keeps every text in GBK.
std::string trendTabText(const Analysis& a, std::string_view eol) {
  std::string out;
  writeTrend(
      out, a, [](const std::string& s) { return s; }, '\t', eol);
  return out;
}

// Same layout, with each text that is not all digits converted to UTF-8.
std::string trendTabTextUtf8(const Analysis& a, std::string_view eol) {
  std::string out;
  writeTrend(
      out, a, [](const std::string& s) { return text::utf8(s); }, '\t', eol);
  return out;
}

// Same framing as csvText: byte-order mark, optional title line, and CR LF whatever line end the
// tab forms use.
std::string trendCsvText(const Analysis& a, const std::string& title) {
  std::string out = "\xEF\xBB\xBF";
  if (!title.empty()) out += csvField(text::utf8(title)) + "\r\n";
  writeTrend(
      out, a, [](const std::string& s) { return csvField(text::utf8(s)); }, ',', "\r\n");
  return out;
}

// Only frequency, gaps, distributions and tests appear as tables. The hot and cold lists follow
// frequency as text, and rangeNote adds a line only when nonempty.
std::string reportText(const Analysis& a, std::size_t requested, std::size_t history) {
  std::string out = gbk("走势分析：") + rangeTitle(a, requested, history) + "\r\n";
  if (const std::string note = rangeNote(a); !note.empty()) out += note + "\r\n";
  auto section = [&](TableId id) {
    const Table t = buildTable(a, id);
    // Each section opens with a blank line and its bracketed title.
    out += "\r\n" + gbk("【") + t.title + gbk("】") + "\r\n" + tabText(t);
  };
  section(TableId::Frequency);
  out += gbk("最热：") + rankedText(a.hot) + "\r\n";
  out += gbk("最冷：") + rankedText(a.cold) + "\r\n";
  section(TableId::Gaps);
  section(TableId::Distributions);
  section(TableId::Tests);
  out += overallSentence(a) + "\r\n";
  return out;
}

}  // namespace corvanta::analysis
