#pragma once
// Analysis of the draw history over a range of the latest draws: how often each
// number came out, how long each has been missing, the trend grid, the
// distributions of the number classes against their expected counts, the
// chi-squared goodness-of-fit tests against a fair draw, and the pairs of
// numbers that came out together. One pass over the range builds all of it.
// Texts are GBK bytes, as everywhere in the core.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/DrawRecords.h"

namespace corvanta::analysis {

inline constexpr int kNumbers = 49;
inline constexpr int kPerDraw = 7;  // six regular numbers and the special number

// One draw of the history, parsed from its record line.
struct Draw {
  std::string period;  // 7 digits: year and period number
  std::string date;    // yyyymmdd
  std::array<std::uint8_t, kPerDraw> numbers{};  // six regular numbers in draw order, then the special
  int special() const { return numbers[kPerDraw - 1]; }
};

// The well-formed draw lines whose seven numbers are all different and lie
// in 1..49, oldest first. Every other line (empty, cut short, damaged) is left out and counted
// in `skipped`.
std::vector<Draw> parseDraws(const records::DrawRecordStore& store, std::size_t* skipped = nullptr);

// The last `count` draws, or all of them when `count` is 0 or larger than the history.
std::span<const Draw> lastDraws(const std::vector<Draw>& draws, std::size_t count);

// Which numbers of a draw count: the special number only, or all seven.
enum class Scope { Special, AllSeven };

struct NumberStats {
  int count = 0;        // draws of the range in which the number came out
  int currentGap = 0;   // draws of the range after its last appearance (the whole range if never)
  int longestGap = 0;   // longest run of draws without it, the runs at both ends of the range included
  double averageGap = 0;  // mean length of those runs: (draws - count) / (count + 1)
};

struct Ranked {
  int number = 0;
  int count = 0;
};
// A hot or cold list: the first entries of the numbers ordered by count (most
// first for hot, fewest first for cold), equal counts by ascending number.
// `tiedBeyond` counts the numbers left out that have the same count as the last entry.
struct RankedList {
  std::vector<Ranked> entries;
  int tiedBeyond = 0;
};
inline constexpr std::size_t kHotColdLength = 10;

// The classes of the number model that the distributions count.
enum class Attribute { Zodiac, Wave, Element, Head, Tail, Parity, Size };
inline constexpr int kAttributes = 7;
const std::string& attributeName(Attribute a);  // 生肖, 波色, 五行, 头数, 尾数, 单双, 大小
// The trend grid's column groups follow the special number's zodiac, wave and tail.
inline constexpr int kTrendColumns = kNumbers + 12 + 3 + 10;

struct ClassCount {
  std::string name;      // 鼠, 红波, 金, 0头, 0尾, 单, 小 ...
  int size = 0;          // numbers in the class (table year of the number model)
  int observed = 0;
  double expected = 0;   // samples * size / 49
};
struct Distribution {
  Attribute attribute{};
  std::vector<ClassCount> classes;
};

enum class Verdict { Consistent, Inconsistent, TooFewDraws };
struct ChiSquaredResult {
  double statistic = 0;
  int degreesOfFreedom = 0;
  double pValue = 1;
  double smallestExpected = 0;
  Verdict verdict = Verdict::TooFewDraws;
};

// Pearson's goodness-of-fit test of observed counts against expected counts.
// `scale` multiplies the statistic (see Analysis::varianceScale). The verdict is
// TooFewDraws when an expected count is under 5, where the chi-squared
// approximation does not hold; otherwise the test at the 5% level.
ChiSquaredResult chiSquaredTest(std::span<const int> observed, std::span<const double> expected,
                                double scale = 1.0);
// The upper-tail probability of the chi-squared distribution.
double chiSquaredPValue(double statistic, int degreesOfFreedom);
// One plain sentence (GBK) that says what a result means for a player.
std::string verdictSentence(const ChiSquaredResult& r);
const std::string& verdictName(Verdict v);  // 相符, 不相符, 样本不足

struct FairnessTest {
  std::string subject;  // 49个号码, 生肖, 波色 ...
  ChiSquaredResult result;
};

struct PairCount {
  int first = 0, second = 0;  // first < second
  int count = 0;
};
inline constexpr std::size_t kPairListLength = 30;

struct Analysis {
  Scope scope = Scope::Special;
  std::vector<Draw> draws;   // the draws of the range, oldest first
  int samples = 0;           // numbers counted: draws, or seven per draw
  double expectedPerNumber = 0;
  // With all seven numbers a draw takes seven different numbers, so counts
  // vary less than independent picks would; the Pearson statistic is
  // multiplied by (49 - 1) / (49 - 7) to follow the chi-squared distribution.
  double varianceScale = 1;
  std::array<NumberStats, kNumbers + 1> numbers{};  // [1..49]
  RankedList hot, cold;
  // Trend grid, one row of kTrendColumns per draw: 0 where the draw hit the
  // column (its number, or the special number's zodiac / wave / tail), else the
  // draws since the column was last hit within the range.
  std::vector<int> trend;
  std::vector<Distribution> distributions;  // in Attribute order
  std::vector<FairnessTest> tests;          // the 49 numbers, then each distribution
  std::vector<PairCount> pairs;             // most frequent first
  int pairsTiedBeyond = 0;
  double expectedPerPair = 0;               // draws * 7*6 / (49*48)

  std::size_t drawCount() const { return draws.size(); }
  int trendCell(std::size_t row, int column) const { return trend[row * kTrendColumns + column]; }
};

// Every table of the range in one pass over its draws.
Analysis analyse(std::span<const Draw> range, Scope scope);

// The column headers of the trend grid after period and date: 01..49, the
// twelve animals, the three waves, 0尾..9尾 (GBK).
const std::vector<std::string>& trendColumnNames();

}  // namespace corvanta::analysis
