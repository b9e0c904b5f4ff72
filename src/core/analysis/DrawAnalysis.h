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
  std::string period;                            // 7 digits: year and period number
  std::string date;                              // yyyymmdd
  std::array<std::uint8_t, kPerDraw> numbers{};  // six regular numbers in draw order, then the special
  // The highest number the draw could hold: 01..top were in the game (see parseDraws).
  int top = kNumbers;
  // The Gregorian year in which the draw's lunar year began: it sets the
  // zodiac and element of every number (01 is the year's animal).
  int lunarYear = 0;
  // The special number's 特肖 and 五行 as the record stores them (animal 0..11,
  // element in model order), -1 where the field names none.
  int storedZodiac = -1;
  int storedElement = -1;
  int special() const { return numbers[kPerDraw - 1]; }
  // The zodiac and element of number n in this draw: the record's own field
  // for the special number, else the rule of the draw's lunar year.
  int zodiacOf(int n) const;
  int elementOf(int n) const;
};

// The well-formed draw lines whose seven numbers are all different and lie
// in 1..49, oldest first. Every other line (empty, cut short, damaged) is left out and counted
// in `skipped`.
//
// The number range of each draw is found from the history itself: the game
// widens its range where a higher number first appears, and the wider range
// stays. A stretch whose highest number is below the next stretch's counts as
// a narrower game only when it is long (kShortestRule draws) and a fair draw
// over the wider range would almost never (under one time in a thousand)
// have kept below it for so long; otherwise it is a stretch where the higher
// numbers had not yet happened to come out, and it takes the later range.
std::vector<Draw> parseDraws(const records::DrawRecordStore& store, std::size_t* skipped = nullptr);
inline constexpr int kShortestRule = 30;
// Sets `top` of draws in history order by the rule above (parseDraws calls it).
void assignNumberRanges(std::vector<Draw>& draws);

// The records whose stored 特肖 or 五行 disagrees with the rule of the draw's
// lunar year (see model::zodiacOfNumberInLunarYear), as their periods.
std::vector<std::string> storedClassDisagreements(const std::vector<Draw>& draws);

// The last `count` draws, or all of them when `count` is 0 or larger than the history.
std::span<const Draw> lastDraws(const std::vector<Draw>& draws, std::size_t count);

// Which numbers of a draw count: the special number only, or all seven.
enum class Scope { Special, AllSeven };

// Gaps count only the draws that could hold the number (`possible`): a
// number outside a draw's range is not missing from it.
struct NumberStats {
  int count = 0;          // draws of the range in which the number came out
  int possible = 0;       // draws of the range whose number range holds it
  double expected = 0;    // its expected count: the sum over those draws of the chance to draw it
  int currentGap = 0;     // possible draws after its last appearance (all of them if never)
  int longestGap = 0;     // longest run of possible draws without it, the runs at both ends included
  double averageGap = 0;  // mean length of those runs: (possible - count) / (count + 1)
};

struct Ranked {
  int number = 0;
  int count = 0;
  double expected = 0;  // the fair expected count over the draws whose range holds the number
};
// A hot or cold list: the first entries of the numbers ordered by count over
// expected count (highest first for hot, lowest first for cold: a number that
// only some ranges hold is expected less often), equal ratios by ascending number.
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
  std::string name;  // 鼠, 红波, 金, 0头, 0尾, 单, 小 ...
  double size = 0;   // numbers in the class, averaged over the draws (zodiac and element change by year)
  int observed = 0;
  double expected = 0;  // the sum over the draws of numbers counted x class size / draw's range
};
struct Distribution {
  Attribute attribute{};
  std::vector<ClassCount> classes;
};

enum class Verdict { Consistent, Inconsistent, TooFewDraws };
// The level every test of the analysis and the backtests is judged at: a
// p-value under it says the draws differ from a fair draw (不相符).
inline constexpr double kSignificanceLevel = 0.05;
inline bool significant(double pValue) { return pValue < kSignificanceLevel; }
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
ChiSquaredResult chiSquaredTest(std::span<const int> observed, std::span<const double> expected, double scale = 1.0);
// The same test when the class chances change from draw to draw: the
// statistic is the squared distance of observed from expected in the metric
// of their covariance (k x k, row-major), d' C^- d, on as many degrees of
// freedom as C has rank. Classes expected 0 times are left out. With fixed
// chances it equals Pearson's statistic (times 48/42 for seven numbers).
ChiSquaredResult chiSquaredTest(std::span<const int> observed, std::span<const double> expected,
                                std::span<const double> covariance);
// The upper-tail probability of the chi-squared distribution.
double chiSquaredPValue(double statistic, int degreesOfFreedom);
// Below this many draws a range is short: real differences can hide in it
// (over 100 draws a number drawn at twice its fair rate is caught about one
// time in twelve).
inline constexpr std::size_t kShortRange = 500;
// One plain sentence (GBK) that says what a result means for a player; with
// `draws` under kShortRange it adds that a short range can hide differences.
std::string verdictSentence(const ChiSquaredResult& r, std::size_t draws = kShortRange);
const std::string& verdictName(Verdict v);  // 相符, 不相符, 样本不足

struct FairnessTest {
  std::string subject;  // 49个号码, 生肖, 波色 ...
  ChiSquaredResult result;
  double holmP = 1;  // p-value adjusted for the tests of the page together (Holm), 1 when not tested
};

// The verdict of the page over its tests together: Holm's method keeps the
// chance that a fair draw gets 不相符 from any test at 5% or under.
struct OverallVerdict {
  Verdict verdict = Verdict::TooFewDraws;
  int tested = 0;    // tests with enough draws
  int rejected = 0;  // of them, 不相符 after the adjustment
  double p = 1;      // the smallest adjusted p-value
};

// Holm's adjusted p-values, in the order given: the k-th smallest p times
// (m - k + 1), never below the adjusted value before it, at most 1.
std::vector<double> holmAdjusted(std::span<const double> p);

// A stretch of the range under one number range.
struct RangeSpan {
  int top = kNumbers;
  std::string firstPeriod, lastPeriod;
  int draws = 0;
};

struct PairCount {
  int first = 0, second = 0;  // first < second
  int count = 0;
};
inline constexpr std::size_t kPairListLength = 30;

struct Analysis {
  Scope scope = Scope::Special;
  std::vector<Draw> draws;       // the draws of the range, oldest first
  int samples = 0;               // numbers counted: draws, or seven per draw
  double expectedPerNumber = 0;  // of a number every draw could hold (01)
  // With all seven numbers a draw takes seven different numbers, so counts
  // vary less than independent picks would; the Pearson statistic is
  // multiplied by (49 - 1) / (49 - 7) to follow the chi-squared distribution.
  double varianceScale = 1;
  std::array<NumberStats, kNumbers + 1> numbers{};  // [1..49]
  RankedList hot, cold;
  // Trend grid, one row of kTrendColumns per draw: 0 where the draw hit the
  // column (its number, or the special number's zodiac / wave / tail), else the
  // draws since the column was last hit within the range; -1 where the
  // number was outside every draw so far (not missing, not yet in the game).
  std::vector<int> trend;
  std::vector<Distribution> distributions;  // in Attribute order
  std::vector<FairnessTest> tests;          // the 49 numbers, then each distribution
  OverallVerdict overall;
  std::vector<RangeSpan> spans;  // the number ranges of the draws, oldest first
  std::vector<PairCount> pairs;  // most frequent first
  int pairsTiedBeyond = 0;
  double expectedPerPair = 0;                  // the sum over the draws of 7*6 / (top*(top-1))
  std::array<int, kNumbers + 1> drawsOfTop{};  // draws of the range by their number range

  // The expected count of a pair: the draws that could hold both, each 7*6 / (top*(top-1)).
  double expectedPairCount(int first, int second) const;

  std::size_t drawCount() const { return draws.size(); }
  int trendCell(std::size_t row, int column) const { return trend[row * kTrendColumns + column]; }
};

// Every table of the range in one pass over its draws.
Analysis analyse(std::span<const Draw> range, Scope scope);

// One plain sentence (GBK) on the page's overall verdict and how often a fair
// draw would still show it.
std::string overallSentence(const Analysis& a);
// One plain sentence (GBK) on which number ranges the draws had and how they
// were counted; empty when every draw could hold all 49 numbers.
std::string rangeNote(const Analysis& a);

// The column headers of the trend grid after period and date: 01..49, the
// twelve animals, the three waves, 0尾..9尾 (GBK).
const std::vector<std::string>& trendColumnNames();

}  // namespace corvanta::analysis
