/*
 * Builds the expected statistics report by slow whole-text passes. referenceReport makes a fresh
 * working copy of the input for the number section and for each class section. Each copy gets
 * "\r\n\r\n" appended, then optional bracket filtering, then simplification, then optional
 * full-width conversion. Because every section starts from its own copy, no section sees another's
 * deletions or replacements.
 */
#include "stats_reference.h"

#include <vector>

#include "model/NumberModel.h"
#include "stats/TextForms.h"
#include "stats/Vocabulary.h"
#include "text/Gbk.h"

namespace corvanta::testing {

using text::gbk;

std::string referenceBracketFilter(std::string t) {
  // Each pair is handled in the listed order. The loop takes the first opening bracket and the
  // first closing one after it, and removes every copy of that exact span. Example: in
  // "(a)x((a)a)" the span is "(a)"; both copies go, leaving "x(a)", which the next round removes.
  // If an opening bracket has no closing one after it, neither does any later opening bracket, so
  // the loop stops.
  for (auto [o, c] : {std::pair{"【", "】"},
                      {"（", "）"},
                      {"〔", "〕"},
                      {"(", ")"},
                      {"[", "]"},
                      {"{", "}"},
                      {"<", ">"},
                      {"《", "》"},
                      {"〖", "〗"},
                      {"〈", "〉"},
                      {"［", "］"},
                      {"｛", "｝"},
                      {"「", "」"},
                      {"『", "』"}}) {
    const std::string open = gbk(o), close = gbk(c);
    for (;;) {
      const auto at = text::find(t, open);
      if (at == std::string::npos) break;
      const auto end = text::find(t, close, at + open.size());
      if (end == std::string::npos) break;
      t = text::replaceAll(t, t.substr(at, end + close.size() - at), "");
    }
  }
  return t;
}

std::string referenceFullWidth(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = text::charLength(s, i);
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The second byte is read only for two-byte characters, so a lone last byte is never read
    // past.
    const auto b1 = len == 2 ? static_cast<unsigned char>(s[i + 1]) : 0;
    // Example: 0xA3 0xB0 becomes 0xB0 - 0x80 = 0x30, the digit '0'. Other characters are copied
    // whole by charLength, so a trail byte is never taken for a lead.
    if (len == 2 && b0 == 0xA3 && b1 >= 0xA1 && b1 <= 0xFE) out += static_cast<char>(b1 - 0x80);
    else if (len == 2 && b0 == 0xA1 && b1 == 0xA1) out += ' ';
    else if (len == 2 && b0 == 0xA1 && b1 == 0xAB) out += '~';
    else if (len == 2 && b0 == 0xA1 && (b1 == 0xEE || b1 == 0xEF)) out += '*';
    else out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

namespace {

std::string countText(long long c) { return text::fullWidthNumber(c); }
// Counts below 10 get a full-width zero in front, so every count shows at least two digits.
std::string mark(long long c) { return gbk("〖") + (c < 10 ? gbk("０") : "") + countText(c) + gbk("次〗"); }

}  // namespace

std::string referenceReport(std::string_view gbkInput, bool filter) {
  const std::string input(text::cutAtZero(gbkInput));
  auto working = [&](bool fullWidth) {
    std::string t = input + "\r\n\r\n";
    if (filter) t = referenceBracketFilter(t);
    t = stats::toSimplified(t);
    if (fullWidth) t = referenceFullWidth(t);
    return t;
  };

  // Number section.
  std::string t = working(true);
  for (const auto& e : stats::expansions()) {
    std::string list = " ";
    // Members are written space-separated with spaces at both ends, so they do not run into
    // neighbouring digits.
    for (int m : e.members) list += text::twoDigits(m) + " ";
    t = text::replaceAll(t, e.token, list);
  }
  long long counts[50] = {};
  long long total = 0;
  // counts[0] stays unused; numbers 1 to 49 are indexed directly.
  for (int n = 1; n <= 49; ++n) total += counts[n] = static_cast<long long>(text::count(t, text::twoDigits(n)));
  std::string report = gbk("【综合统计】(总次数:") + countText(total) + gbk("次)\r\n");
  {
    std::string line;
    long long k = 0;
    for (int n = 1; n <= 49; ++n)
      if (counts[n] == 0) line += text::twoDigits(n) + " ", ++k;
    if (k) report += gbk("〖００次〗") + line + gbk(" (共") + countText(k) + gbk("码)\r\n");
  }
  // There is one line per count value, in ascending order, and only values that some number has
  // appear.
  for (long long c = 1; c <= static_cast<long long>(input.size()); ++c) {
    std::string line;
    long long k = 0;
    for (int n = 1; n <= 49; ++n)
      if (counts[n] == c) line += text::twoDigits(n) + " ", ++k;
    if (k) report += mark(c) + line + gbk(" (共") + countText(k) + gbk("码)\r\n");
  }

  // Class sections.
  for (const auto& sec : stats::classSections()) {
    std::string w = working(sec.fullWidth);
    for (const auto& d : sec.deleted) w = text::replaceAll(w, d, "");
    // -1 marks a name not yet counted; names in countedThenDeleted are counted before their text
    // is removed, so other names cannot count it again.
    std::vector<long long> c(sec.names.size(), -1);
    for (const auto& x : sec.countedThenDeleted)
      for (std::size_t k = 0; k < sec.names.size(); ++k)
        if (sec.names[k] == x) c[k] = static_cast<long long>(text::count(w, x));
    for (const auto& x : sec.countedThenDeleted) w = text::replaceAll(w, x, "");
    long long sum = 0;
    for (std::size_t k = 0; k < sec.names.size(); ++k) {
      if (c[k] < 0) c[k] = static_cast<long long>(text::count(w, sec.names[k]));
      sum += c[k];
    }
    // A section whose names all count zero adds nothing to the report.
    if (sum == 0) continue;
    report += gbk("\r\n【") + sec.title + gbk("】(总次数:") + countText(sum) + gbk("次)\r\n");
    std::string zero;
    for (std::size_t k = 0; k < sec.names.size(); ++k)
      if (c[k] == 0) zero += sec.names[k] + " ";
    if (!zero.empty()) report += gbk("〖００次〗") + zero + "\r\n";
    for (long long v = 1; v <= static_cast<long long>(w.size()); ++v) {
      std::string line;
      for (std::size_t k = 0; k < sec.names.size(); ++k)
        if (c[k] == v) line += sec.names[k] + " ";
      if (!line.empty()) report += mark(v) + line + "\r\n";
    }
  }
  return report;
}

}  // namespace corvanta::testing
