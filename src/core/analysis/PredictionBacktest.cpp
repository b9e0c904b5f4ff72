/*
 * Backtests the page's dated predictions against the special number of each draw in a range.
 * predictionBacktest runs once over the range: for each draw it gets the prediction for that date,
 * turns each of the five parts into the bit set of numbers for which it holds, and marks whether
 * the special number is in that set. It also records each part's fair chance within the draw's
 * number range and adds it to a PartTally. It then keeps running totals of the held-minus-expected
 * difference and its band. Once every draw is counted, noteRanges and testParts read the tally to
 * set the range note, each part's exact count test, the Holm adjustment and the verdict. The
 * sentence, note, table, CSV and report functions only format the finished PredictionBacktest.
 */
#include "analysis/PredictionBacktest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::analysis {
namespace {

using text::gbk;

// Indices of the five parts in held, chance and PartSets, in the order predictionPartName names
// them.
constexpr int kParity = 0, kSize = 1, kHeads = 2, kTails = 3, kZodiac = 4;

// Bits 1..top set, bit 0 clear: for top = 3, (1 << 3) - 1 = 0b111, shifted to 0b1110.
NumberSet upTo(int top) { return ((NumberSet{1} << top) - 1) << 1; }

// The numbers of 01..49 by parity, size, head, tail and zodiac slot (the
// slot of a number is the same in every lunar year: 01 13 25 37 49 are 01肖).
struct NumberSets {
  // Bit n is set for each number n in the class; bit 0 is never set.
  NumberSet odd = 0, big = 0;
  std::array<NumberSet, 5> head{};
  std::array<NumberSet, 10> tail{};
  std::array<NumberSet, 13> slot{};  // [1..12]
};

// Built once on first use from the model's fixed attributes of 01..49.
const NumberSets& numberSets() {
  static const NumberSets s = [] {
    NumberSets out;
    for (int n = 1; n <= kNumbers; ++n) {
      const NumberSet bit = NumberSet{1} << n;
      const auto& a = model::attributes(n);
      if (a.isOdd) out.odd |= bit;
      if (a.isBig) out.big |= bit;
      out.head[static_cast<std::size_t>(a.head)] |= bit;
      out.tail[static_cast<std::size_t>(a.tail)] |= bit;
      // The slot repeats every model::kSlots numbers, so it needs no lunar year.
      out.slot[static_cast<std::size_t>((n - 1) % model::kSlots + 1)] |= bit;
    }
    return out;
  }();
  return s;
}

// Keeps the smallest p-values from printing as a bare zero.
std::string pText(double p) { return p < 0.0001 ? "<0.0001" : pValueText(p); }

const std::string& mark(bool held) {
  static const std::string yes = gbk("√"), no = gbk("×");
  return held ? yes : no;
}

// "3 1 0" / "02 04 07": the predicted values in the page's order, repeats kept.
template <typename Format>
std::string listText(const std::array<int, 3>& values, Format format) {
  std::string s;
  for (int v : values) s += (s.empty() ? "" : " ") + format(v);
  return s;
}

// Names of the parts flagged after Holm, taking only those on the given side of chance (better or
// worse), joined by 、; empty when there are none.
std::string partsList(const PredictionBacktest& b, bool better) {
  std::string s;
  for (const auto& p : b.parts)
    if (p.flagged() && p.better() == better) s += (s.empty() ? "" : gbk("、")) + predictionPartName(p.part);
  return s;
}

// The prediction the page gives for a draw's date (eight digits: parseDraws
// keeps no other).
predict::Prediction predictionOn(const std::string& date) {
  // Reads up to count digits from position from, stopping at the end of the string: "20240315"
  // gives 2024, 3 and 15.
  auto digits = [&date](std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count && i < date.size(); ++i) v = v * 10 + (date[i] - '0');
    return v;
  };
  return predict::predictFor(digits(0, 4), digits(4, 2), digits(6, 2));
}

using PartSets = std::array<NumberSet, kPredictionParts>;

// The numbers of 01..49 for which each part of a prediction holds.
PartSets holdingSets(const predict::Prediction& p) {
  const NumberSets& sets = numberSets();
  static const std::string odd = gbk("单"), big = gbk("大");
  PartSets holding{};
  // Parity and size hold where the special number has the guessed class; every other number falls
  // in the complement.
  holding[kParity] = p.parity == odd ? sets.odd : kAllNumbers & ~sets.odd;
  holding[kSize] = p.size == big ? sets.big : kAllNumbers & ~sets.big;
  // The kill parts hold where the number is outside every killed class. A class killed twice is
  // ORed in twice, so it counts once.
  NumberSet heads = 0, tails = 0, slots = 0;
  for (int k = 0; k < 3; ++k) {
    heads |= sets.head[static_cast<std::size_t>(p.heads[k])];
    tails |= sets.tail[static_cast<std::size_t>(p.tails[k])];
    slots |= sets.slot[static_cast<std::size_t>(p.zodiacSlots[k])];
  }
  holding[kHeads] = kAllNumbers & ~heads;
  holding[kTails] = kAllNumbers & ~tails;
  holding[kZodiac] = kAllNumbers & ~slots;
  return holding;
}

// What the parts' tests need, gathered draw by draw: the draws of each part
// grouped by their chance ([part][range top][numbers for which it holds]),
// the draws each part held, and which number ranges the draws had.
struct PartTally {
  using Groups = std::array<std::array<int, kNumbers + 1>, kNumbers + 1>;
  // Indexed [part][top][count]: the number of draws whose range 01..top held count numbers
  // satisfying that part, so each group shares one chance, count / top.
  std::vector<Groups> groups = std::vector<Groups>(kPredictionParts, Groups{});
  std::array<int, kPredictionParts> held{};
  std::array<bool, kNumbers + 1> tops{};
};

// Each part's fair chance in the draw's range 01..top and the variance of
// the number of parts that hold, counted into `tally` with what held.
void fairChances(PredictedDraw& row, const PartSets& holding, int top, PartTally& tally) {
  const NumberSet inRange = upTo(top);
  double mean = 0, square = 0;
  for (int k = 0; k < kPredictionParts; ++k) {
    // Only numbers the draw could hold count: with top 49 and 单 predicted, 25 of 49 numbers are
    // odd, so the chance is 25/49.
    const int count = std::popcount(holding[k] & inRange);
    row.chance[k] = double(count) / top;
    mean += row.chance[k];
    ++tally.groups[static_cast<std::size_t>(k)][static_cast<std::size_t>(top)][static_cast<std::size_t>(count)];
    tally.held[k] += row.held[k];
    // E[X^2] of the number of parts X: the pairs of parts that hold together.
    for (int l = 0; l < kPredictionParts; ++l) square += double(std::popcount(holding[k] & holding[l] & inRange)) / top;
  }
  // Clamped because rounding can make the difference slightly negative.
  row.variance = std::max(0.0, square - mean * mean);
  tally.tops[static_cast<std::size_t>(top)] = true;
}

// One draw's row: the prediction for its date, the parts that held for its
// special number, their fair chances.
PredictedDraw predictedDraw(const Draw& d, PartTally& tally) {
  PredictedDraw row;
  row.prediction = predictionOn(d.date);
  const PartSets holding = holdingSets(row.prediction);
  const int sp = d.special();
  // A part held for the draw when the special number's bit is in its holding set.
  const NumberSet spBit = NumberSet{1} << sp;
  for (int k = 0; k < kPredictionParts; ++k) row.held[k] = (holding[k] & spBit) != 0;
  row.zodiacSlot = (sp - 1) % model::kSlots + 1;
  row.zodiac = model::zodiacOfNumberInLunarYear(sp, d.lunarYear);
  fairChances(row, holding, d.top, tally);
  return row;
}

// Whether the draws had more than one number range, and the smallest.
void noteRanges(const PartTally& tally, PredictionBacktest& b) {
  int distinctTops = 0;
  // Scans from 49 downward, so smallestTop ends at the lowest range seen. With no draws it keeps
  // its default and mixedRanges stays false.
  for (int top = kNumbers; top >= 1; --top)
    if (tally.tops[static_cast<std::size_t>(top)]) {
      ++distinctTops;
      b.smallestTop = top;
    }
  b.mixedRanges = distinctTops > 1;
}

// Each part's count test over its groups of draws, the Holm adjustment over
// the parts that can be tested, and the verdict.
void testParts(const PartTally& tally, PredictionBacktest& b) {
  std::vector<double> p;
  std::vector<std::size_t> tested;
  for (int k = 0; k < kPredictionParts; ++k) {
    std::vector<int> counts;
    std::vector<double> chances;
    const PartTally::Groups& groups = tally.groups[static_cast<std::size_t>(k)];
    // Each nonempty (top, holding) group becomes one cell of counts with its chance. Equal ratios
    // from different tops stay separate cells.
    for (int top = 1; top <= kNumbers; ++top)
      for (int holding = 0; holding <= top; ++holding)
        if (const int draws = groups[static_cast<std::size_t>(top)][static_cast<std::size_t>(holding)]) {
          counts.push_back(draws);
          chances.push_back(double(holding) / top);
        }
    PredictionPartTest& t = b.parts[static_cast<std::size_t>(k)];
    t.part = static_cast<PredictionPart>(k);
    // Only parts whose countTest ran are adjusted together. The others keep holmP at its default
    // and never count as flagged.
    t.test = countTest(counts, chances, tally.held[k]);
    if (t.test.tested) {
      p.push_back(t.test.pValue);
      tested.push_back(static_cast<std::size_t>(k));
    }
  }
  // adjusted[j] lines up with tested[j], because p was pushed in the same order.
  const std::vector<double> adjusted = holmAdjusted(p);
  b.tested = static_cast<int>(tested.size());
  for (std::size_t j = 0; j < tested.size(); ++j) {
    PredictionPartTest& t = b.parts[tested[j]];
    t.holmP = adjusted[j];
    b.flagged += t.holmP < kSignificanceLevel;
    b.smallestHolm = std::min(b.smallestHolm, t.holmP);
  }
  // Inconsistent as soon as any tested part is flagged after adjustment; TooFewDraws only when no
  // part could be tested.
  b.verdict = b.tested == 0 ? Verdict::TooFewDraws : b.flagged > 0 ? Verdict::Inconsistent : Verdict::Consistent;
}

}  // namespace

const std::string& predictionPartName(PredictionPart part) {
  static const std::array<std::string, kPredictionParts> names{gbk("单双"), gbk("大小"), gbk("杀头"), gbk("杀尾"),
                                                               gbk("杀肖")};
  // part must lie in 0..kPredictionParts-1, the order of the k constants above.
  return names[static_cast<std::size_t>(part)];
}

int PredictedDraw::heldParts() const { return static_cast<int>(std::count(held.begin(), held.end(), true)); }

double PredictedDraw::expectedParts() const {
  double e = 0;
  for (double c : chance) e += c;
  return e;
}

int PredictionBacktest::heldParts() const {
  int n = 0;
  // Summing each part's observed count equals summing heldParts over the rows, since both count
  // the same held flags.
  for (const auto& p : parts) n += p.test.observed;
  return n;
}

double PredictionBacktest::expectedParts() const {
  double e = 0;
  for (const auto& p : parts) e += p.test.expected;
  return e;
}

PredictionBacktest predictionBacktest(std::span<const Draw> range) {
  PredictionBacktest b;
  b.draws.assign(range.begin(), range.end());
  b.rows.reserve(range.size());
  b.runningDifference.reserve(range.size());
  b.runningBand.reserve(range.size());
  PartTally tally;
  double difference = 0, variance = 0;
  // rows, runningDifference and runningBand gain one entry per draw in range order, so index i in
  // each refers to draws[i].
  for (const Draw& d : range) {
    PredictedDraw row = predictedDraw(d, tally);
    difference += row.heldParts() - row.expectedParts();
    variance += row.variance;
    b.runningDifference.push_back(difference);
    // Draws are treated as independent, so their variances add. The band grows with the square
    // root of the running variance, scaled by kBandZ.
    b.runningBand.push_back(kBandZ * std::sqrt(variance));
    b.rows.push_back(std::move(row));
  }
  // Must come after the loop: both read the tally that only the full pass completes.
  noteRanges(tally, b);
  testParts(tally, b);
  return b;
}

std::string predictionBacktestSentence(const PredictionBacktest& b) {
  const std::string independent = gbk("每期开奖互不相关，过去的记录不会改变下一期的开奖。");
  if (b.draws.empty()) return gbk("没有开奖记录，无法回测。");
  // The empty range is handled first, so this sentence only covers a nonempty range in which no
  // part could be tested.
  if (b.verdict == Verdict::TooFewDraws) return gbk("这段记录中没有可以检验的预测项，无法回测。") + independent;
  std::string s = gbk("在这") + std::to_string(b.draws.size()) + gbk("期中，按每期开奖日期给出的预测，五项共成立") +
                  std::to_string(b.heldParts()) + gbk("次；公平的开奖平均会成立") + decimal(b.expectedParts()) +
                  gbk("次。按Holm方法把五项合起来校正后，");
  if (b.verdict == Verdict::Consistent) {
    s += gbk("没有一项与公平开奖的预期不同：这些预测没有比碰运气更好，也没有更差。");
    // A consistent result over a short range also says that real differences could be hidden.
    if (b.draws.size() < kShortRange)
      s += gbk("不过这段范围只有") + std::to_string(b.draws.size()) +
           gbk("期，范围较短时，真实存在的差异也可能看不出来。");
    return s + independent;
  }
  // Reached only for Inconsistent, so at least one part is flagged and at least one of the two
  // lists is nonempty.
  const std::string better = partsList(b, true), worse = partsList(b, false);
  if (!better.empty()) s += better + gbk("成立的次数多于公平开奖能解释的范围，在这段记录中比碰运气好");
  if (!worse.empty())
    s += (better.empty() ? "" : gbk("；")) + worse + gbk("成立的次数少于公平开奖能解释的范围，在这段记录中比碰运气差");
  s += gbk("（最小校正p值") + pText(b.smallestHolm) +
       gbk("）。即使开奖完全公平，也有不到5%的记录会得出这样的结论；这只说明过去，") + independent;
  return s;
}

std::string predictionBacktestNote(const PredictionBacktest& b) {
  std::string s = gbk(
      "只看特码。每一期用分析预测页按那一期开奖日期给出的预测：单双、大小猜对为成立；特码的头数、尾数、生肖不在所杀之列为成立，"
      "同一个被杀两次只算一次。杀肖的01肖至12肖按那一期所在农历年的号码表换成号码（01肖是那一年的生肖，即01、13、25、37、49），"
      "与开奖记录表格里那一年的生肖一致。期望次数把每一期的机会加起来：那一期能开出的号码中使这一项成立的个数，"
      "除以能开出的号码个数");
  // Names the narrowest range whenever any draw could not hold all 49 numbers, whether the ranges
  // were mixed or all the same narrower range.
  if (b.mixedRanges || b.smallestTop < kNumbers)
    s += gbk("（这段记录中有的期只开01至") + text::twoDigits(b.smallestTop) + gbk("）");
  s +=
      gbk("。p值是双侧的精确检验（各期机会不同时把各期合起来计算），校正p值按Holm方法把五项合起来。"
          "走势图的带子是公平开奖在每一点上有95%的机会落在其中的范围。");
  return s;
}

Table predictionPartTable(const PredictionBacktest& b) {
  Table t;
  t.title = gbk("预测各项");
  for (const char* h : {"预测项", "成立期数", "期望期数", "比值", "p值", "校正p值", "结论"}) t.header.push_back(gbk(h));
  for (const auto& p : b.parts) {
    const CountTest& c = p.test;
    // Untested parts show "-"; tested parts show their side of chance only when flagged after
    // Holm.
    const char* verdict = !c.tested ? "-" : !p.flagged() ? "与机会相符" : p.better() ? "好于机会" : "差于机会";
    t.rows.push_back({predictionPartName(p.part), std::to_string(c.observed), decimal(c.expected),
                      c.expected > 0 ? decimal(c.ratio()) : std::string("-"), c.tested ? pText(c.pValue) : "-",
                      c.tested ? pText(p.holmP) : "-", gbk(verdict)});
  }
  const double expected = b.expectedParts();
  // The total row gets no p-values of its own; its verdict is the Holm verdict over the parts.
  t.rows.push_back({gbk("五项合计"), std::to_string(b.heldParts()), decimal(expected),
                    expected > 0 ? decimal(b.heldParts() / expected) : std::string("-"), "-", "-",
                    b.verdict == Verdict::TooFewDraws  ? std::string("-")
                    : b.verdict == Verdict::Consistent ? gbk("与机会相符")
                                                       : gbk("与机会不符")});
  return t;
}

const std::vector<std::string>& predictionDrawHeader() {
  static const std::vector<std::string> header = [] {
    std::vector<std::string> h;
    for (const char* c :
         {"期号", "日期", "特码", "特肖", "预测单双", "预测大小", "杀头", "杀尾", "杀肖", "成立项数", "期望项数"})
      h.push_back(gbk(c));
    return h;
  }();
  return header;
}

std::vector<std::string> predictionDrawRow(const PredictionBacktest& b, std::size_t i) {
  static const std::string slotSuffix = gbk("肖"), open = gbk("（"), close = gbk("）");
  const Draw& d = b.draws[i];
  const PredictedDraw& r = b.rows[i];
  const predict::Prediction& p = r.prediction;
  // Heads and tails print as plain digits, while zodiac slots use twoDigits, as in 01 or 07.
  auto digit = [](int v) { return std::to_string(v); };
  // The killed slots' animals in the draw's lunar year.
  std::string animals;
  // Uses the slot number itself as a number in 01..12 whose zodiac in that lunar year is the
  // slot's animal.
  for (int slot : p.zodiacSlots) animals += model::animalName(model::zodiacOfNumberInLunarYear(slot, d.lunarYear));
  return {d.period,
          d.date,
          text::twoDigits(d.special()),
          model::animalName(r.zodiac) + open + text::twoDigits(r.zodiacSlot) + slotSuffix + close,
          p.parity + ' ' + mark(r.held[kParity]),
          p.size + ' ' + mark(r.held[kSize]),
          listText(p.heads, digit) + ' ' + mark(r.held[kHeads]),
          listText(p.tails, digit) + ' ' + mark(r.held[kTails]),
          listText(p.zodiacSlots, text::twoDigits) + open + animals + close + mark(r.held[kZodiac]),
          std::to_string(r.heldParts()),
          decimal(r.expectedParts())};
}

Table predictionDrawTable(const PredictionBacktest& b) {
  Table t;
  t.title = gbk("每期预测");
  t.header = predictionDrawHeader();
  t.rows.reserve(b.rows.size());
  for (std::size_t i = 0; i < b.rows.size(); ++i) t.rows.push_back(predictionDrawRow(b, i));
  return t;
}

std::string predictionBacktestCsv(const PredictionBacktest& b, const std::string& title) {
  const std::string draws = csvText(predictionDrawTable(b));
  // Both tables go through csvText, so the draw table loses its first three bytes, the byte-order
  // mark, and only one mark is left at the start of the file.
  return csvText(predictionPartTable(b), title) + "\r\n" + draws.substr(3);  // one byte-order mark, at the start
}

std::string predictionBacktestReport(const PredictionBacktest& b, const std::string& title) {
  const std::string eol = "\r\n";
  const Table parts = predictionPartTable(b), draws = predictionDrawTable(b);
  return gbk("预测回测：") + title + eol + predictionBacktestNote(b) + eol + eol + gbk("【") + parts.title + gbk("】") +
         eol + tabText(parts) + predictionBacktestSentence(b) + eol + eol + gbk("【") + draws.title + gbk("】") + eol +
         tabText(draws);
}

}  // namespace corvanta::analysis
