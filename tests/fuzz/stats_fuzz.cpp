// The statistics report with the bracket filter on and off, and the bracket
// filter alone, on any input. Besides not crashing:
//  - the filter only deletes: its output is a subsequence of its input;
//  - counting with the filter on is counting the filtered text with it off;
//  - every section of the report adds up: its total is the sum of each group's
//    count times the names in the group, the groups come in rising order, and
//    the number section lists each number 01..49 exactly once.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "stats/BracketFilter.h"
#include "stats/StatisticsCounter.h"
#include "text/Gbk.h"

namespace {

using corvanta::fuzz::check;

bool isSubsequence(std::string_view part, std::string_view whole) {
  std::size_t j = 0;
  for (char c : whole)
    if (j < part.size() && part[j] == c) ++j;
  return j == part.size();
}

// Whether the text ends in a lead byte standing alone, which a byte appended
// to the text would join into one character.
bool endsInLeadByte(std::string_view s) {
  std::size_t i = 0, last = 0;
  while (i < s.size()) last = i, i += corvanta::text::charLength(s, i);
  return !s.empty() && last == s.size() - 1 && corvanta::text::isLeadByte(s.back());
}

// The value of the full-width digits "０".."９" that start `s` at `pos` (UTF-8),
// advancing `pos` past them; -1 when there are none.
long long fullWidthValue(const std::string& s, std::size_t& pos) {
  static const std::string zero = "０";  // EF BC 90 .. EF BC 99
  long long v = -1;
  while (pos + 3 <= s.size() && s.compare(pos, 2, zero, 0, 2) == 0 && static_cast<unsigned char>(s[pos + 2]) >= 0x90 &&
         static_cast<unsigned char>(s[pos + 2]) <= 0x99) {
    v = (v < 0 ? 0 : v * 10) + (static_cast<unsigned char>(s[pos + 2]) - 0x90);
    pos += 3;
  }
  return v;
}

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) words.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

void checkSection(const std::vector<std::string>& lines, bool numberSection) {
  // Header: 【title】(总次数:N次)
  const std::string& head = lines.front();
  const auto totalAt = head.find("】(总次数:");
  check(head.rfind("【", 0) == 0 && totalAt != std::string::npos, "section header");
  std::size_t pos = totalAt + std::string("】(总次数:").size();
  const long long total = fullWidthValue(head, pos);
  check(total >= 0 && head.substr(pos) == "次)", "section total");
  check(lines.size() >= 2, "section without groups");

  long long sum = 0, lastCount = -1;
  std::vector<int> seen(50, 0);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& g = lines[k];
    check(g.rfind("〖", 0) == 0, "group line starts with its mark");
    pos = std::string("〖").size();
    const long long count = fullWidthValue(g, pos);
    check(count >= 0 && g.compare(pos, std::string("次〗").size(), "次〗") == 0, "group mark");
    check(count > lastCount, "groups in rising order of count");
    lastCount = count;
    std::string names = g.substr(pos + std::string("次〗").size());
    long long members;
    if (numberSection) {
      const auto tail = names.rfind(" (共");
      check(tail != std::string::npos, "number group ends with its size");
      std::size_t p = tail + std::string(" (共").size();
      const long long listed = fullWidthValue(names, p);
      check(names.substr(p) == "码)", "number group size");
      const auto words = splitWords(std::string_view(names).substr(0, tail));
      check(static_cast<long long>(words.size()) == listed, "number group size matches its numbers");
      for (const auto& w : words) {
        check(w.size() == 2 && w[0] >= '0' && w[0] <= '9' && w[1] >= '0' && w[1] <= '9', "a number is two digits");
        const int n = (w[0] - '0') * 10 + (w[1] - '0');
        check(n >= 1 && n <= 49 && ++seen[n] == 1, "each number once in the number section");
      }
      members = listed;
    } else {
      members = static_cast<long long>(splitWords(names).size());
      check(members > 0, "class group names something");
    }
    sum += count * members;
  }
  if (numberSection)
    for (int n = 1; n <= 49; ++n) check(seen[n] == 1, "every number in the number section");
  check(sum == total, "section total is the sum of its groups");
}

void checkReport(const std::string& gbkReport) {
  const std::string r = corvanta::text::utf8(gbkReport);
  check(r.size() >= 2 && r.compare(r.size() - 2, 2, "\r\n") == 0, "report ends with a line break");
  check(r.rfind("【综合统计】", 0) == 0, "report starts with the number section");
  std::vector<std::string> section;
  bool first = true;
  std::size_t start = 0;
  while (start < r.size()) {
    const auto end = r.find("\r\n", start);
    const std::string line = r.substr(start, end - start);
    start = end + 2;
    if (line.empty()) {
      check(!section.empty(), "one empty line between sections");
      checkSection(section, first);
      first = false;
      section.clear();
    } else {
      section.push_back(line);
    }
  }
  check(!section.empty(), "report ends with a section");
  checkSection(section, first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // longer inputs only slow the search down
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string filtered = corvanta::stats::filterBrackets(std::string(input));
  check(isSubsequence(filtered, input), "the bracket filter only deletes");

  const std::string on = corvanta::stats::statisticsReport(input, true);
  const std::string off = corvanta::stats::statisticsReport(input, false);
  checkReport(on);
  checkReport(off);

  // The report filters its text with two line breaks appended, so the two
  // agree when that cannot join a trailing lead byte to a line break.
  const std::string_view text = corvanta::text::cutAtZero(input);
  if (!endsInLeadByte(text)) {
    const std::string pre = corvanta::stats::filterBrackets(std::string(text) + "\r\n\r\n");
    check(corvanta::stats::statisticsReport(pre, false) == on, "filter on is the filtered text counted");
  }
  return 0;
}
