/*
 * Builds the plain text of small draw histories, writes it encrypted the way the program's record
 * files are kept, and computes the exact draw-by-draw count test that the backtests are checked
 * against.
 */
#include "support/BacktestHistory.h"

#include <algorithm>
#include <cstdio>

#include "model/NumberModel.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::testing {

std::string recordLines(const std::vector<int>& specials, const std::function<std::string(int)>& dateOf) {
  constexpr int kLunarYear = 2018;
  std::string plain;
  for (int i = 0; i < static_cast<int>(specials.size()); ++i) {
    const int special = specials[static_cast<std::size_t>(i)];
    char line[64];
    // For i = 0 and special 7 this gives "2018001 <date> 40 41 42 43 44 45 07 ", followed by the
    // GBK zodiac and element names of 7 in lunar year 2018.
    std::snprintf(line, sizeof line, "2018%03d %s 40 41 42 43 44 45 %02d ", i + 1, dateOf(i).c_str(), special);
    plain += text::gbk(line) + model::animalName(model::zodiacOfNumberInLunarYear(special, kLunarYear)) + " " +
             model::elementName(model::elementOfNumberInLunarYear(special, kLunarYear)) + "\r\n";
  }
  return plain;
}

bool writeRecordFile(const std::filesystem::path& file, const std::string& plain) {
  return text::writeFileAtomically(file, records::rc4(records::defaultPassPhrase(), plain));
}

analysis::CountTest drawByDraw(const std::vector<double>& chances, int observed) {
  // pmf[k] is the chance of exactly k draws caught so far, starting from certainty at zero; each
  // draw shifts mass up by q. For chances {0.5, 0.5} it ends as {0.25, 0.5, 0.25}.
  std::vector<double> pmf{1.0};
  for (double q : chances) {
    std::vector<double> next(pmf.size() + 1, 0.0);
    for (std::size_t k = 0; k < pmf.size(); ++k) {
      next[k] += pmf[k] * (1 - q);
      next[k + 1] += pmf[k] * q;
    }
    pmf = next;
  }
  analysis::CountTest t;
  t.lowerTail = t.upperTail = 0;
  for (std::size_t k = 0; k < pmf.size(); ++k) {
    // The observed count falls in both tails, so for {0.25, 0.5, 0.25} and observed 2 the lower
    // tail is 1.0, the upper 0.25, and the p-value is min(1, 2 × 0.25) = 0.5.
    if (static_cast<int>(k) <= observed) t.lowerTail += pmf[k];
    if (static_cast<int>(k) >= observed) t.upperTail += pmf[k];
  }
  t.pValue = std::min(1.0, 2 * std::min(t.lowerTail, t.upperTail));
  return t;
}

}  // namespace corvanta::testing
