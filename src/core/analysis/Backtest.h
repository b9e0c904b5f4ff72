#pragma once
// 杀码回测: how the picking board's choices would have done over a range of
// past draws, measured against what their size alone explains.
//
// A set of numbers "catches" a draw when the draw's special number is in it.
// Under a fair draw the special number of a draw with the range 01..top is
// any of those numbers with the same chance, so the set catches that draw
// with the chance |set within 01..top| / top. Summed over the draws this is
// the expected count. The count itself is a sum of independent draws with
// their own chances (a Poisson-binomial count); the test is exact:
//   - one chance for every draw (the usual case): the binomial distribution,
//     its tails from Boost.Math;
//   - draws under different ranges: the binomials of each range convolved
//     (each cut to its mean +- 9 standard deviations, where the mass left out
//     is below 1e-18), the largest one summed in through its tails.
// The p-value is two-sided (twice the smaller tail, at most 1): a set that
// catches the special number too rarely (a kill filter that "works") and one
// that catches it too often (a kill filter that keeps killing the winner)
// are both what a player asks about, and neither direction is known before
// looking.
//
// The 120 kill filters are tested together: Holm's method over the filters
// that can be tested keeps the chance that a fair history shows any filter
// as different from its size at 5% or under.
//
// Texts are GBK bytes, as everywhere in the core.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"
#include "model/NumberModel.h"

namespace corvanta::analysis {

// Numbers as bits: bit n is number n (1..49).
using NumberSet = std::uint64_t;
inline constexpr NumberSet kAllNumbers = ((NumberSet{1} << kNumbers) - 1) << 1;
int setSize(NumberSet s);
// "01 02 03" (ascending, two digits each).
std::string setText(NumberSet s);

// The board as the backtest needs it: its live numbers and which kill
// filters are ticked (by index into board::killFilters()).
struct BoardChoice {
  NumberSet live = kAllNumbers;
  std::vector<bool> ticked;
  bool operator==(const BoardChoice&) const = default;
};

// The numbers kill filter `filter` (index into board::killFilters()) kills,
// worked out by ticking it on an empty board, so that they are always the
// board's own.
// The zodiac and element filters kill by `table` (the board's table in use).
NumberSet killedByFilter(std::size_t filter, const model::NumberTable& table = model::standardTable());

// The board of the command line: --keep NUMBERS keeps only the numbers found
// in the text (出码 without 累计), then each named filter is ticked in turn.
// Filters are named by their class (红波, 1尾, 01合) or check box (A选择框_红波),
// GBK. False with `unknown` set to the first name that names no filter.
bool boardChoiceOf(const std::vector<std::string>& killClasses, const std::string* keepText, BoardChoice& choice,
                   std::string& unknown, const model::NumberTable& table = model::standardTable());

// The count of draws a set catches and its exact test against a fair draw.
struct CountTest {
  int draws = 0;
  int observed = 0;
  double expected = 0;
  double lowerTail = 1;  // P(count <= observed) for a fair draw
  double upperTail = 1;  // P(count >= observed)
  double pValue = 1;     // two-sided: min(1, 2 x the smaller tail)
  // False when the count cannot vary (the set holds none or all of every
  // draw's numbers, or there are no draws): nothing to test, p-value 1.
  bool tested = false;
  double ratio() const { return expected > 0 ? observed / expected : 0; }
  // Tested, and the p-value alone is under the significance level.
  bool significant() const { return tested && analysis::significant(pValue); }
};
CountTest testSet(std::span<const Draw> draws, NumberSet set);

// Two-sided p-value of `observed` for a sum of independent draws, group g
// being `counts[g]` draws with the chance `chances[g]` each.
CountTest countTest(std::span<const int> counts, std::span<const double> chances, int observed);

struct FilterBacktest {
  std::size_t filter = 0;  // index into board::killFilters()
  NumberSet set = 0;       // the numbers it kills
  CountTest test;          // draws whose special number it would have killed
  double holmP = 1;        // adjusted over the tested filters; 1 when not tested
  bool ticked = false;     // ticked on the board
};

struct BoardBacktest {
  NumberSet live = kAllNumbers;
  CountTest test;  // draws whose special number stayed live
  // After each draw of the range: the draws caught so far, and the fair expectation so far.
  std::vector<int> runningHits;
  std::vector<double> runningExpected;
  // And the variance of the count so far under a fair draw (the sum of p(1 - p)).
  std::vector<double> runningVariance;
};
// The half-width of the band around the fair expectation after draw i (0-based)
// that the running difference hits - expected stays inside 95% of the time
// at that draw under a fair draw (normal approximation: 1.96 standard deviations).
inline constexpr double kBand95 = 1.959963984540054;
double fairBand(const BoardBacktest& b, std::size_t i);

struct Backtest {
  std::size_t draws = 0;
  std::string firstPeriod, lastPeriod;
  bool mixedRanges = false;  // the draws had different number ranges
  int smallestTop = kNumbers;
  int tableYear = model::kTableYear;  // the number table the filters killed by
  BoardBacktest board;
  std::vector<FilterBacktest> filters;  // in board::killFilters() order
  int tested = 0;                       // filters whose count can vary
  int flagged = 0;                      // p under kSignificanceLevel alone
  int holmFlagged = 0;                  // adjusted p under kSignificanceLevel
  double smallestHolm = 1;
  Verdict verdict = Verdict::TooFewDraws;  // the page's: Inconsistent when any filter is after Holm
};

BoardBacktest backtestBoard(std::span<const Draw> range, NumberSet live);
// The filter table; the board part is left as it is.
void backtestFilters(std::span<const Draw> range, const std::vector<bool>& ticked, Backtest& out,
                     const model::NumberTable& table = model::standardTable());
Backtest backtest(std::span<const Draw> range, const BoardChoice& choice,
                  const model::NumberTable& table = model::standardTable());
// Marks the ticked filters anew (the board changed, the range did not).
void markTicked(Backtest& b, const std::vector<bool>& ticked);

// One plain sentence (GBK) on the board, one on the filters together, one on
// how the counts are made.
std::string boardSentence(const Backtest& b);
std::string filtersSentence(const Backtest& b);
std::string backtestNote(const Backtest& b);

// Tables: the board (one row) and the filters (one row per filter).
Table backtestBoardTable(const Backtest& b);
Table backtestFilterTable(const Backtest& b);
// The title line of the exports: "杀码回测：" + the range's title + "　" + the table's name (GBK).
std::string backtestTitle(const Backtest& b, const std::string& rangeTitle);
// The CSV of the tab (UTF-8 with a byte-order mark): the title line, the board's
// table (header and its one row), a blank line, then the filter table with its
// rows in `filterOrder` (indexes into b.filters, the order on screen).
std::string backtestCsvText(const Backtest& b, std::span<const std::size_t> filterOrder, const std::string& title);
// The text report of corvanta-cli backtest (GBK, CR LF); `title` names the range.
std::string backtestReport(const Backtest& b, const std::string& title);

}  // namespace corvanta::analysis
