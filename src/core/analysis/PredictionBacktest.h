#pragma once
// 预测回测: how the prediction page's own predictions would have done on the
// draws of a range, measured against a fair draw.
//
// For every draw the prediction is the one the page gives for the draw's
// date. Five parts of it are checked against the special number:
//   单双  the predicted parity is the special number's;
//   大小  the predicted size is the special number's (大 is 25..49);
//   杀头  the special number's head is none of the killed heads;
//   杀尾  its tail is none of the killed tails;
//   杀肖  it is none of the killed slots' numbers.
// A kill listed twice (杀尾 3 7 3) counts once. The slots 01肖..12肖 are turned
// into numbers by the table of the draw's own lunar year, as the records grid
// names that year's animals: 01肖 is the year's own animal, 01 13 25 37 49.
// (A slot holds the same numbers in every year; only its animal changes.)
//
// A part "holds" for a draw with the chance a fair draw gives it: the numbers
// of the draw's range 01..top for which it would hold, over top. Two distinct
// killed tails leave 39 or 40 of 49 numbers, a repeated one 44 or 45; a draw
// of 01..47 has 24 odd numbers of 47. The count of draws a part held is a sum
// of independent draws with these chances, tested exactly as 杀码回测 tests
// its counts (Backtest.h): two-sided, Poisson-binomial over the groups of
// draws that share one chance. The five parts are tested together by Holm's
// method, which keeps the chance that a fair history shows any part as better
// or worse than chance at 5% or under.
//
// Texts are GBK bytes, as everywhere in the core.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analysis/AnalysisTables.h"
#include "analysis/Backtest.h"
#include "analysis/DrawAnalysis.h"
#include "predict/Prediction.h"

namespace corvanta::analysis {

enum class PredictionPart { Parity, Size, Heads, Tails, Zodiac };
inline constexpr int kPredictionParts = 5;
// 单双, 大小, 杀头, 杀尾, 杀肖 (GBK).
const std::string& predictionPartName(PredictionPart part);

// One draw of the range with the prediction for its date.
struct PredictedDraw {
  predict::Prediction prediction;
  std::array<bool, kPredictionParts> held{};
  // A fair draw's chance that the part holds: the numbers of the draw's
  // range for which it would, over the size of the range.
  std::array<double, kPredictionParts> chance{};
  // The special number's zodiac slot (1..12) and its animal in the table of
  // the draw's lunar year.
  int zodiac = 0;
  int zodiacSlot = 1;
  // The variance of the number of parts that hold (0..5) under a fair draw
  // of the draw's range (the parts depend on one number, so not independent).
  double variance = 0;
  int heldParts() const;
  double expectedParts() const;
};

struct PredictionPartTest {
  PredictionPart part = PredictionPart::Parity;
  CountTest test;    // draws the part held, against a fair draw
  double holmP = 1;  // adjusted over the parts that can be tested; 1 when not tested
  bool flagged() const { return test.tested && significant(holmP); }
  bool better() const { return flagged() && test.observed > test.expected; }
};

// The band a fair draw's running difference stays in at each point 95% of
// the time (normal approximation of the running total): +-1.96 sd.
inline constexpr double kBandZ = 1.959963984540054;

struct PredictionBacktest {
  std::vector<Draw> draws;          // the range, oldest first
  std::vector<PredictedDraw> rows;  // one per draw
  std::array<PredictionPartTest, kPredictionParts> parts{};
  bool mixedRanges = false;  // the draws had different number ranges
  int smallestTop = kNumbers;
  int tested = 0;   // parts whose count can vary
  int flagged = 0;  // of them, different from chance after Holm
  double smallestHolm = 1;
  Verdict verdict = Verdict::TooFewDraws;
  // After each draw: the parts held so far minus their fair expectation so
  // far, and the half-width of the 95% band around 0 (kBandZ x sd).
  std::vector<double> runningDifference;
  std::vector<double> runningBand;
  int heldParts() const;
  double expectedParts() const;
};

PredictionBacktest predictionBacktest(std::span<const Draw> range);

// One plain sentence (GBK): whether the predictions did better or worse than
// chance over the range, and that past records do not change the next draw.
std::string predictionBacktestSentence(const PredictionBacktest& b);
// How the counts are made: the parts, the fair chances, the zodiac table, the tests (GBK).
std::string predictionBacktestNote(const PredictionBacktest& b);

// The five parts and their total, one row each.
Table predictionPartTable(const PredictionBacktest& b);
// One row per draw, oldest first.
Table predictionDrawTable(const PredictionBacktest& b);
// The cells of row `i` of predictionDrawTable (for a view that shows only
// the rows in sight).
std::vector<std::string> predictionDrawRow(const PredictionBacktest& b, std::size_t i);
const std::vector<std::string>& predictionDrawHeader();
// Both tables as one CSV file (UTF-8 with a byte-order mark, CR LF): the
// title line, the parts, an empty line, the draws.
std::string predictionBacktestCsv(const PredictionBacktest& b, const std::string& title = {});
// The text report of corvanta-cli predict --backtest (GBK, CR LF); `title` names the range.
std::string predictionBacktestReport(const PredictionBacktest& b, const std::string& title);

}  // namespace corvanta::analysis
