/*
 * Turns stored draw lines into Draw values and measures a range of them against a fair draw.
 * parseDraws keeps only lines with digit periods and dates and seven different numbers in 01..49,
 * fixes each draw's lunar year, then lets assignNumberRanges give every draw the number range
 * (top) it was drawn from. analyse then runs six phases in a fixed order: one pass over the draws
 * fills the counts, gaps, trend rows, pairs and range spans that the later phases read; then come
 * expected counts and hot/cold lists, the chi-squared tests, Holm's method over those tests, and
 * the most frequent pairs. The chi-squared tests use each draw's own range and lunar year. The
 * class tables are built once, on first use.
 */
#include "analysis/DrawAnalysis.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <numeric>

#include <cstdio>
#include <map>

#include "model/NumberModel.h"
#include "predict/LunarDate.h"
#include "text/Gbk.h"

namespace corvanta::analysis {
namespace {

using text::gbk;

// The class of number n under each attribute, as an index into its class list.
struct ClassIndex {
  // of[k][n] is the class index of number n under attribute k, and sizes[k][c] is how many of
  // 01..kNumbers fall in class c; both follow the order of names[k].
  std::array<std::array<std::uint8_t, kNumbers + 1>, kAttributes> of{};
  std::array<std::vector<std::string>, kAttributes> names;
  std::array<std::vector<int>, kAttributes> sizes;
};

// Built once, on the first call, as a function-local static. Classes come from
// model::attributes(n), so zodiac and element here are those of the table year, not of any draw's
// own year.
const ClassIndex& classIndex() {
  static const ClassIndex index = [] {
    ClassIndex ix;
    auto& zodiac = ix.names[static_cast<int>(Attribute::Zodiac)];
    for (model::Animal a = 0; a < 12; ++a) zodiac.push_back(model::animalName(a));
    for (auto w : {model::Wave::Red, model::Wave::Blue, model::Wave::Green})
      ix.names[static_cast<int>(Attribute::Wave)].push_back(model::waveName(w) + gbk("波"));
    for (auto e : model::allElements()) ix.names[static_cast<int>(Attribute::Element)].push_back(model::elementName(e));
    // The heads 0..4 cover the tens digits of 01..49.
    for (int k = 0; k <= 4; ++k) ix.names[static_cast<int>(Attribute::Head)].push_back(std::to_string(k) + gbk("头"));
    for (int k = 0; k <= 9; ++k) ix.names[static_cast<int>(Attribute::Tail)].push_back(std::to_string(k) + gbk("尾"));
    // Parity class 0 is odd and size class 1 is big, which matches how cls is filled below.
    ix.names[static_cast<int>(Attribute::Parity)] = {gbk("单"), gbk("双")};
    ix.names[static_cast<int>(Attribute::Size)] = {gbk("小"), gbk("大")};
    for (int n = 1; n <= kNumbers; ++n) {
      const auto& a = model::attributes(n);
      const std::array<int, kAttributes> cls{
          a.zodiac,        static_cast<int>(a.wave), static_cast<int>(a.fiveElement), a.head, a.tail,
          a.isOdd ? 0 : 1, a.isBig ? 1 : 0};
      for (int k = 0; k < kAttributes; ++k) ix.of[k][n] = static_cast<std::uint8_t>(cls[k]);
    }
    for (int k = 0; k < kAttributes; ++k) {
      ix.sizes[k].assign(ix.names[k].size(), 0);
      for (int n = 1; n <= kNumbers; ++n) ++ix.sizes[k][ix.of[k][n]];
    }
    return ix;
  }();
  return index;
}

// An empty view passes, since all_of over no characters is true.
bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers are ranked by their count against their own expected count, so
// that a number some draws could not hold is not called cold for it; with
// equal expected counts that is the order of the counts.
RankedList ranked(const std::array<NumberStats, kNumbers + 1>& stats, bool hottest) {
  std::vector<Ranked> all;
  std::vector<double> key(kNumbers + 1, 0);
  for (int n = 1; n <= kNumbers; ++n) {
    if (!(stats[n].expected > 0)) continue;
    all.push_back({n, stats[n].count, stats[n].expected});
    // Rounded, so that expected counts summed in another order still tie.
    key[n] = std::round(stats[n].count / stats[n].expected * 1e9) / 1e9;
  }
  std::stable_sort(all.begin(), all.end(), [&](const Ranked& a, const Ranked& b) {
    return hottest ? key[a.number] > key[b.number] : key[a.number] < key[b.number];
  });
  RankedList list;
  const std::size_t length = std::min(kHotColdLength, all.size());
  list.entries.assign(all.begin(), all.begin() + static_cast<long>(length));
  // With nothing listed there is no last key to compare against.
  if (length == 0) return list;
  const double last = key[list.entries.back().number];
  for (std::size_t i = length; i < all.size(); ++i)
    if (key[all[i].number] == last) ++list.tiedBeyond;
  return list;
}

// The classes of numbers 1..top in one lunar year, and the class sizes.
struct YearClasses {
  std::array<std::array<std::uint8_t, kNumbers + 1>, kAttributes> of{};
  std::array<std::array<int, 12>, kAttributes> sizes{};
};

// Starts from the table's classes and overrides zodiac and element with the rule for lunarYear.
// The sizes are counted over 1..top only, so a narrower range has smaller classes.
YearClasses yearClasses(int top, int lunarYear) {
  const ClassIndex& ix = classIndex();
  YearClasses y;
  for (int n = 1; n <= top; ++n) {
    for (int k = 0; k < kAttributes; ++k) y.of[k][n] = ix.of[k][n];
    y.of[static_cast<int>(Attribute::Zodiac)][n] =
        static_cast<std::uint8_t>(model::zodiacOfNumberInLunarYear(n, lunarYear));
    y.of[static_cast<int>(Attribute::Element)][n] =
        static_cast<std::uint8_t>(model::elementOfNumberInLunarYear(n, lunarYear));
    for (int k = 0; k < kAttributes; ++k) ++y.sizes[k][y.of[k][n]];
  }
  return y;
}

// The variance factor of one draw's counts: seven different numbers out of
// `top` vary by (top - 7) / (top - 1) of what seven independent picks would.
double drawFactor(int top, int perDraw) {
  if (perDraw == 1 || top <= 1) return 1.0;
  return double(top - perDraw) / double(top - 1);
}

// Adds weight * (diag(q) - q q') to the k x k matrix c.
void addMultinomial(std::vector<double>& c, std::size_t k, std::span<const double> q, double weight) {
  for (std::size_t i = 0; i < k; ++i) {
    if (q[i] == 0) continue;
    c[i * k + i] += weight * q[i];
    for (std::size_t j = 0; j < k; ++j) c[i * k + j] -= weight * q[i] * q[j];
  }
}

// Matches whole byte strings exactly and returns -1 when no name matches.
int findName(std::string_view field, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (field == names[i]) return static_cast<int>(i);
  return -1;
}

// log of C(m, 7) / C(t, 7): the chance that one fair draw over 01..t keeps to 01..m.
double logChanceBelow(int m, int t) {
  double s = 0;
  for (int j = 0; j < kPerDraw; ++j) {
    if (m - j <= 0) return -1e300;
    s += std::log(double(m - j) / double(t - j));
  }
  return s;
}

std::string twoDigitsOf(int n) { return text::twoDigits(n); }

}  // namespace

// Indexed by the Attribute value, in the same order as cls in classIndex: zodiac, wave, element,
// head, tail, parity, size.
const std::string& attributeName(Attribute a) {
  static const std::array<std::string, kAttributes> names{gbk("生肖"), gbk("波色"), gbk("五行"), gbk("头数"),
                                                          gbk("尾数"), gbk("单双"), gbk("大小")};
  return names[static_cast<int>(a)];
}

// First the 49 two-digit numbers, then the 12 zodiac, 3 wave and 10 tail names. The column offsets
// in readDraws rely on this order.
const std::vector<std::string>& trendColumnNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int n = 1; n <= kNumbers; ++n) v.push_back(text::twoDigits(n));
    for (auto a : {Attribute::Zodiac, Attribute::Wave, Attribute::Tail})
      for (const auto& name : classIndex().names[static_cast<int>(a)]) v.push_back(name);
    return v;
  }();
  return names;
}

int Draw::zodiacOf(int n) const {
  // Only the special number can use the zodiac stored in the record, and only when that stored
  // name was found (>= 0). Every other number follows the lunar-year rule.
  if (n == special() && storedZodiac >= 0) return storedZodiac;
  return model::zodiacOfNumberInLunarYear(n, lunarYear);
}

int Draw::elementOf(int n) const {
  // The same choice as zodiacOf, made for the element.
  if (n == special() && storedElement >= 0) return storedElement;
  return static_cast<int>(model::elementOfNumberInLunarYear(n, lunarYear));
}

// Index 0 is treated as the oldest draw, both here and in assignNumberRanges. skipped is optional
// and counts every line that was passed over.
std::vector<Draw> parseDraws(const records::DrawRecordStore& store, std::size_t* skipped) {
  const ClassIndex& ix = classIndex();
  const auto& zodiacNames = ix.names[static_cast<int>(Attribute::Zodiac)];
  const auto& elementNames = ix.names[static_cast<int>(Attribute::Element)];
  std::vector<Draw> draws;
  draws.reserve(store.size());
  std::size_t left = 0;
  for (std::string_view line : store) {
    if (!records::isWellFormedDrawLine(line) || !allDigits(records::periodKey(line)) ||
        !allDigits(records::drawDate(line))) {
      ++left;
      continue;
    }
    Draw d;
    bool whole = true;  // seven different numbers, each 01..49
    std::uint64_t seen = 0;
    for (int k = 0; k < kPerDraw; ++k) {
      // Positions 0..5 hold regular numbers 1..6 and position 6 holds the special number, so the
      // special number is always last.
      const int v = records::numberValue(k < 6 ? records::regularNumber(line, k + 1) : records::specialNumber(line));
      // Once whole is false it stays false. The range check comes before the shift, so only bits
      // 1..49 of seen are ever touched.
      whole = whole && v >= 1 && v <= kNumbers && !(seen >> v & 1);
      if (whole) seen |= std::uint64_t{1} << v;
      d.numbers[k] = static_cast<std::uint8_t>(v);
    }
    if (!whole) {
      ++left;
      continue;
    }
    d.period = records::periodKey(line);
    d.date = records::drawDate(line);
    d.storedZodiac = findName(records::specialZodiac(line), zodiacNames);
    d.storedElement = findName(records::specialElement(line), elementNames);
    // The date is read as YYYYMMDD. For example, "20240315" gives year 2024 and monthDay 315, that
    // is month 3, day 15.
    const int year = std::stoi(d.date.substr(0, 4)), monthDay = std::stoi(d.date.substr(4));
    d.lunarYear = predict::lunarYearOf({year, monthDay / 100, monthDay % 100});
    if (d.lunarYear == 0) {
      // Outside the lunar table (or no real date): the year whose rule gives the
      // stored zodiac, else the Gregorian year, the year before until early February.
      d.lunarYear = monthDay < 205 ? year - 1 : year;
      if (d.storedZodiac >= 0)
        for (int y : {year, year - 1})
          if (model::zodiacOfNumberInLunarYear(d.special(), y) == d.storedZodiac) d.lunarYear = y;
    }
    draws.push_back(std::move(d));
  }
  // Ranges are worked out over the whole parsed list, not over any later sub-range.
  assignNumberRanges(draws);
  if (skipped) *skipped = left;
  return draws;
}

// A new stretch starts at each draw whose largest number exceeds every earlier one, so the stretch
// tops strictly increase.
void assignNumberRanges(std::vector<Draw>& draws) {
  // Stretches of equal running maximum, oldest first.
  struct Stretch {
    std::size_t first, count;
    int top;
  };
  std::vector<Stretch> stretches;
  int running = 0;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const int m = *std::max_element(draws[i].numbers.begin(), draws[i].numbers.end());
    if (stretches.empty() || m > running) {
      running = std::max(running, m);
      stretches.push_back({i, 0, running});
    }
    ++stretches.back().count;
  }
  // From the latest back: a stretch too short or too likely under the next
  // range takes that range; after the latest stretch comes the full game.
  for (std::size_t s = stretches.size(); s-- > 0;) {
    Stretch& earlier = stretches[s];
    const int later = s + 1 < stretches.size() ? stretches[s + 1].top : kNumbers;
    // A stretch that is already as wide as the next one is left alone, as the latest stretch is
    // when it reaches kNumbers.
    if (earlier.top >= later) continue;
    const bool narrower = earlier.count >= static_cast<std::size_t>(kShortestRule) &&
                          double(earlier.count) * logChanceBelow(earlier.top, later) < std::log(1e-3);
    if (!narrower) earlier.top = later;
  }
  for (const Stretch& s : stretches)
    for (std::size_t i = s.first; i < s.first + s.count; ++i) draws[i].top = s.top;
}

std::vector<std::string> storedClassDisagreements(const std::vector<Draw>& draws) {
  std::vector<std::string> periods;
  for (const Draw& d : draws) {
    const int sp = d.special();
    // A stored name that did not parse (-1) is compared as well, so its period is listed whenever
    // the rule gives a class.
    if (d.storedZodiac != model::zodiacOfNumberInLunarYear(sp, d.lunarYear) ||
        d.storedElement != static_cast<int>(model::elementOfNumberInLunarYear(sp, d.lunarYear)))
      periods.push_back(d.period);
  }
  return periods;
}

std::span<const Draw> lastDraws(const std::vector<Draw>& draws, std::size_t count) {
  std::span<const Draw> all(draws);
  // A count of 0, or one at least as large as the list, means every draw. Otherwise the latest
  // count draws are returned, since the list runs oldest first.
  if (count == 0 || count >= all.size()) return all;
  return all.last(count);
}

// This is the upper-tail probability. For example, 3.84 on 1 degree of freedom gives about 0.05. A
// zero, negative or NaN statistic gives 1.
double chiSquaredPValue(double statistic, int degreesOfFreedom) {
  if (degreesOfFreedom < 1) return 1.0;
  if (!(statistic > 0)) return 1.0;
  const boost::math::chi_squared dist(degreesOfFreedom);
  return boost::math::cdf(boost::math::complement(dist, statistic));
}

ChiSquaredResult chiSquaredTest(std::span<const int> observed, std::span<const double> expected, double scale) {
  ChiSquaredResult r;
  // The degrees of freedom are the number of classes minus one, even when classes with zero
  // expected count are skipped in the sum.
  r.degreesOfFreedom = static_cast<int>(observed.size()) - 1;
  r.smallestExpected = expected.empty() ? 0 : *std::min_element(expected.begin(), expected.end());
  double sum = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    if (expected[i] <= 0) continue;
    const double d = observed[i] - expected[i];
    sum += d * d / expected[i];
  }
  r.statistic = sum * scale;
  r.pValue = chiSquaredPValue(r.statistic, r.degreesOfFreedom);
  // smallestExpected includes any zero, so a single class that cannot occur makes the verdict
  // TooFewDraws.
  if (r.smallestExpected < 5.0 || r.degreesOfFreedom < 1) r.verdict = Verdict::TooFewDraws;
  else r.verdict = significant(r.pValue) ? Verdict::Inconsistent : Verdict::Consistent;
  return r;
}

// Computes d' C^-1 d over the classes with expected > 0, with one class left out and directions of
// zero variance passed over; the degrees of freedom are the rank. For a single range with
// multinomial covariance, this equals Pearson's sum divided by drawFactor. For example,
// seven-number draws over 49 give Pearson x 48/42.
ChiSquaredResult chiSquaredTest(std::span<const int> observed, std::span<const double> expected,
                                std::span<const double> covariance) {
  ChiSquaredResult r;
  const std::size_t k = observed.size();
  std::vector<std::size_t> in;  // the classes expected at all
  for (std::size_t c = 0; c < k; ++c)
    if (expected[c] > 0) in.push_back(c);
  // With fewer than two possible classes there is nothing to compare, so statistic and degrees of
  // freedom keep their defaults.
  if (in.size() < 2) {
    r.smallestExpected = in.empty() ? 0 : expected[in[0]];
    return r;
  }
  r.smallestExpected = expected[in[0]];
  // The comparison is strict, so among equal expected counts the first one is dropped. Without the
  // drop, the full covariance would be singular.
  std::size_t drop = in[0];  // counts add up to their total: the class expected most is redundant
  for (std::size_t c : in) {
    r.smallestExpected = std::min(r.smallestExpected, expected[c]);
    if (expected[c] > expected[drop]) drop = c;
  }
  std::vector<std::size_t> j;
  for (std::size_t c : in)
    if (c != drop) j.push_back(c);
  const std::size_t m = j.size();
  std::vector<double> l(m * m, 0), y(m, 0);
  std::vector<bool> used(m, false);
  double largest = 0;
  for (std::size_t a = 0; a < m; ++a) largest = std::max(largest, covariance[j[a] * k + j[a]]);
  // The tolerance is relative to the largest variance, so it does not depend on how many draws
  // there are.
  const double tolerance = 1e-10 * largest;
  // Cholesky factor C = L L', passing over directions C has no variance in.
  int rank = 0;
  double sum = 0;
  for (std::size_t a = 0; a < m; ++a) {
    double pivot = covariance[j[a] * k + j[a]];
    for (std::size_t p = 0; p < a; ++p) pivot -= l[a * m + p] * l[a * m + p];
    // A pivot at or below the tolerance, or NaN, leaves its column of l at zero, so later rows
    // subtract nothing for it.
    if (!(pivot > tolerance)) continue;
    used[a] = true;
    ++rank;
    const double root = std::sqrt(pivot);
    l[a * m + a] = root;
    for (std::size_t b = a + 1; b < m; ++b) {
      double v = covariance[j[b] * k + j[a]];
      for (std::size_t p = 0; p < a; ++p) v -= l[b * m + p] * l[a * m + p];
      l[b * m + a] = v / root;
    }
    // Forward substitution of L y = d as the factor grows.
    double v = observed[j[a]] - expected[j[a]];
    for (std::size_t p = 0; p < a; ++p) v -= l[a * m + p] * y[p];
    y[a] = v / root;
    sum += y[a] * y[a];
  }
  r.statistic = sum;
  r.degreesOfFreedom = rank;
  r.pValue = chiSquaredPValue(r.statistic, r.degreesOfFreedom);
  if (r.smallestExpected < 5.0 || r.degreesOfFreedom < 1) r.verdict = Verdict::TooFewDraws;
  else r.verdict = significant(r.pValue) ? Verdict::Inconsistent : Verdict::Consistent;
  return r;
}

const std::string& verdictName(Verdict v) {
  // Indexed by the Verdict value, so the three names follow its order.
  static const std::array<std::string, 3> names{gbk("相符"), gbk("不相符"), gbk("样本不足")};
  return names[static_cast<int>(v)];
}

std::string verdictSentence(const ChiSquaredResult& r, std::size_t draws) {
  // The short-range note is added only to the Consistent sentence.
  const std::string shortRange =
      draws < kShortRange ? gbk("范围较短时，真实存在的差异也可能看不出来，可以选择更多的期数再看。") : std::string();
  switch (r.verdict) {
    case Verdict::Consistent:
      return gbk("在5%的显著性水平下，这一项与公平的随机开奖相符：记录没有显示开奖不公平的迹象，"
                 "但这并不证明开奖一定公平。") +
             shortRange + gbk("每期开奖互不相关，过去的冷热不会改变下一期的结果。");
    case Verdict::Inconsistent:
      return gbk(
          "在5%的显著性水平下，这一项与公平的随机开奖不相符：出现次数的偏差大于通常的随机起伏。"
          "不过，即使开奖完全公平，单独一项检验也约有二十分之一的机会得出这样的结果，"
          "本页同时做了多项检验，请以综合结论为准；"
          "而且每期开奖互不相关，过去的开奖不会改变下一期的结果。");
    case Verdict::TooFewDraws: break;
  }
  return gbk(
      "期数太少（有的期望次数不足5次），卡方检验在这里不可靠，看不出开奖是否公平，请选择更多的期数。"
      "每期开奖互不相关，过去的开奖不会改变下一期的结果。");
}

double Analysis::expectedPairCount(int first, int second) const {
  double e = 0;
  // A draw with range top holds both numbers of a given pair with chance 7 x 6 / (top (top - 1)).
  // For example, top 49 gives 42 / 2352 ≈ 0.0179. Only ranges that can hold both numbers are
  // summed. The lower bound of 2 keeps top - 1 from being zero.
  for (int top = std::max({first, second, 2}); top <= kNumbers; ++top)
    e += drawsOfTop[top] * double(kPerDraw * (kPerDraw - 1)) / double(top * (top - 1));
  return e;
}

// The adjusted values are running maxima of min(1, (m - r) p) along the ascending p-values,
// returned in input order. For example, p = 0.01, 0.04, 0.03 sort to 0.03, then max(0.03, 0.06) =
// 0.06, then max(0.06, 0.04) = 0.06. The adjusted values are 0.03, 0.06 and 0.06. Empty input
// gives an empty result.
std::vector<double> holmAdjusted(std::span<const double> p) {
  std::vector<std::size_t> order(p.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return p[x] < p[y]; });
  std::vector<double> adjusted(p.size(), 1.0);
  double running = 0;
  for (std::size_t r = 0; r < order.size(); ++r) {
    running = std::max(running, std::min(1.0, double(order.size() - r) * p[order[r]]));
    adjusted[order[r]] = running;
  }
  return adjusted;
}

std::string overallSentence(const Analysis& a) {
  const OverallVerdict& o = a.overall;
  if (o.verdict == Verdict::TooFewDraws)
    return gbk("综合结论：期数太少，各项检验都不可靠，看不出开奖是否公平，请选择更多的期数。");
  std::string s = gbk("综合结论（按Holm方法把") + std::to_string(o.tested) + gbk("项检验合起来看）：");
  if (o.verdict == Verdict::Consistent) {
    s +=
        gbk("这段记录没有显示开奖不公平的迹象。单看各项时，即使开奖完全公平，也常有某一项碰巧p值小于0.05，"
            "所以要合起来判断：公平的开奖约有95%的记录会得到这样的结论。");
    if (a.drawCount() < kShortRange)
      s += gbk("不过这段范围只有") + std::to_string(a.drawCount()) +
           gbk("期，范围较短时，真实存在的差异也可能看不出来。");
    return s;
  }
  char p[32];
  // The format string is chosen at run time: either the fixed text "<0.0001" or four decimals.
  std::snprintf(p, sizeof p, o.p < 0.0001 ? "<0.0001" : "%.4f", o.p);
  return s + gbk("这段记录与公平的随机开奖不相符：有") + std::to_string(o.rejected) +
         gbk("项检验在合起来校正后仍不相符（校正后p值") + p +
         gbk("）。即使开奖完全公平，也会有不到5%的记录得出这样的结论；而且每期开奖互不相关，"
             "过去的开奖不会改变下一期的结果。");
}

std::string rangeNote(const Analysis& a) {
  // No note is written when the whole record uses the full 01..49 range.
  if (a.spans.empty() || (a.spans.size() == 1 && a.spans[0].top == kNumbers)) return {};
  if (a.spans.size() == 1) {
    const std::string top = twoDigitsOf(a.spans[0].top);
    return gbk("这段记录只开01至") + top + gbk("（更大的号码当时还不在开奖之列），期望次数、遗漏和检验都只按01至") +
           top + gbk("计算。");
  }
  std::string s = gbk("号码范围在这段记录中扩大过：");
  for (std::size_t i = 0; i < a.spans.size(); ++i) {
    const RangeSpan& r = a.spans[i];
    if (i) s += gbk("，");
    s += r.firstPeriod + gbk("期至") + r.lastPeriod + gbk("期（") + std::to_string(r.draws) + gbk("期）开01至") +
         twoDigitsOf(r.top);
  }
  return s + gbk("。每一期只与它当时能开出的号码相比：期望次数、遗漏和检验都按各期自己的号码范围计算再加在一起。");
}

namespace {

// What the one pass over the draws gathers for the later phases, besides
// what it writes into the Analysis itself.
struct DrawPass {
  // Per number, the draws so far that could hold it and the position among
  // them of its last appearance.
  std::array<int, kNumbers + 1> possible{}, lastPossible{};
  // Class counts of the sampled numbers: the special number alone, or all seven, depending on
  // scope. Zodiac and element are taken in the draw's own lunar year.
  std::array<std::array<int, 12>, kAttributes> classCounts{};
  // Indexed [smaller][larger]. Pairs are counted over all seven numbers whatever the scope.
  std::array<std::array<int, kNumbers + 1>, kNumbers + 1> pairCounts{};
  // A std::map, so testDistributions reads its groups sorted by range, then by year.
  std::map<std::pair<int, int>, int> drawsOfYear;  // draws by number range and lunar year
};

// Phase 1: one pass over the draws, oldest first: the counts, the gaps, the
// trend rows, the pairs and the spans of one number range.
DrawPass readDraws(Analysis& a, std::span<const Draw> range, int perDraw) {
  const ClassIndex& ix = classIndex();
  DrawPass pass;
  auto& possible = pass.possible;
  auto& lastPossible = pass.lastPossible;
  const int n = static_cast<int>(range.size());
  // Per trend class the draw index at which it was last hit (-1: not yet).
  std::array<int, kTrendColumns> trendLast;
  // -1 means a class has not been hit yet, so its row value before any hit is i + 1. For example,
  // after draw 4 with no hit the value is 5.
  trendLast.fill(-1);
  auto& drawsOfTop = a.drawsOfTop;
  // These offsets follow the column order of trendColumnNames: numbers, then zodiac, then wave,
  // then tail.
  constexpr int kZodiacColumn = kNumbers, kWaveColumn = kNumbers + 12, kTailColumn = kNumbers + 15;
  const auto& waveOf = ix.of[static_cast<int>(Attribute::Wave)];
  const auto& tailOf = ix.of[static_cast<int>(Attribute::Tail)];
  constexpr int kZodiac = static_cast<int>(Attribute::Zodiac), kElement = static_cast<int>(Attribute::Element);
  a.trend.resize(static_cast<std::size_t>(n) * kTrendColumns);

  for (int i = 0; i < n; ++i) {
    const Draw& d = range[i];
    // The clamp keeps drawsOfTop and the division by top - 1 inside 1..kNumbers.
    const int top = std::clamp(d.top, 1, kNumbers);
    ++drawsOfTop[top];
    ++pass.drawsOfYear[{top, d.lunarYear}];
    a.expectedPerPair += double(kPerDraw * (kPerDraw - 1)) / double(top * (top - 1));
    // Gaps are counted only in draws whose range held the number, so draws from before a number
    // was possible do not lengthen its gap.
    for (int num = 1; num <= top; ++num) ++possible[num];
    // With perDraw 1 this skips straight to the last position, the special number.
    const auto first = d.numbers.begin() + (kPerDraw - perDraw);
    for (auto it = first; it != d.numbers.end(); ++it) {
      const int num = *it;
      NumberStats& s = a.numbers[num];
      // The gap is the number of possible draws since the last appearance, minus one. For example,
      // possible 10 and last 6 give 3 draws without the number.
      s.longestGap = std::max(s.longestGap, possible[num] - lastPossible[num] - 1);
      lastPossible[num] = possible[num];
      ++s.count;
      for (int k = 0; k < kAttributes; ++k) {
        const int c = k == kZodiac ? d.zodiacOf(num) : k == kElement ? d.elementOf(num) : ix.of[k][num];
        ++pass.classCounts[k][c];
      }
    }
    const int sp = d.special();
    int* row = &a.trend[static_cast<std::size_t>(i) * kTrendColumns];
    for (int num = 1; num <= kNumbers; ++num)
      row[num - 1] = possible[num] == 0 ? -1 : possible[num] - lastPossible[num];
    std::array<bool, kTrendColumns - kNumbers> hit{};
    // Trend classes follow only the special number, whatever the scope.
    hit[kZodiacColumn - kNumbers + d.zodiacOf(sp)] = true;
    hit[kWaveColumn - kNumbers + waveOf[sp]] = true;
    hit[kTailColumn - kNumbers + tailOf[sp]] = true;
    for (int c = kNumbers; c < kTrendColumns; ++c) {
      if (hit[c - kNumbers]) trendLast[c] = i;
      row[c] = i - trendLast[c];
    }
    for (int x = 0; x < kPerDraw; ++x)
      for (int y = x + 1; y < kPerDraw; ++y) {
        const int p = std::min(d.numbers[x], d.numbers[y]), q = std::max(d.numbers[x], d.numbers[y]);
        // Parsed draws never repeat a number, so p != q always holds for them.
        if (p != q) ++pass.pairCounts[p][q];
      }
    // A change of top opens a new span, including a return to a top seen earlier.
    if (a.spans.empty() || a.spans.back().top != top) a.spans.push_back({top, d.period, d.period, 0});
    a.spans.back().lastPeriod = d.period;
    ++a.spans.back().draws;
  }
  return pass;
}

// Phase 2: each number's expected count and gaps, and the hot and cold lists.
void finishNumbers(Analysis& a, const DrawPass& pass, int perDraw) {
  // Each draw adds perDraw / top to every number in 1..top. For example, 100 draws over 49 with 7
  // numbers each give 700 / 49 ≈ 14.3 per number.
  for (int top = 1; top <= kNumbers; ++top)
    for (int num = 1; num <= top && a.drawsOfTop[top]; ++num)
      a.numbers[num].expected += double(a.drawsOfTop[top]) * perDraw / top;
  for (int num = 1; num <= kNumbers; ++num) {
    NumberStats& s = a.numbers[num];
    s.possible = pass.possible[num];
    s.currentGap = pass.possible[num] - pass.lastPossible[num];
    s.longestGap = std::max(s.longestGap, s.currentGap);
    // The misses are spread over count + 1 gaps: before the first hit, between hits, and after the
    // last. For example, possible 20 and count 3 give 17 / 4 = 4.25.
    s.averageGap = double(s.possible - s.count) / double(s.count + 1);
  }
  // Number 1 is in every range, so its expected count is the largest one.
  a.expectedPerNumber = a.numbers[1].expected;
  a.hot = ranked(a.numbers, true);
  a.cold = ranked(a.numbers, false);
}

// Phase 3: the test of the 49 numbers. Each draw adds its own chances to the
// expected counts and its own spread to the covariance.
void testNumbers(Analysis& a, int perDraw) {
  std::vector<int> observed(kNumbers);
  std::vector<double> expected(kNumbers), covariance(kNumbers * kNumbers, 0);
  for (int num = 1; num <= kNumbers; ++num) {
    observed[num - 1] = a.numbers[num].count;
    expected[num - 1] = a.numbers[num].expected;
  }
  // Each range adds a uniform multinomial over 1..top. Numbers above top get a zero row and
  // column, so chiSquaredTest passes over them.
  for (int top = 1; top <= kNumbers; ++top) {
    if (!a.drawsOfTop[top]) continue;
    std::vector<double> q(kNumbers, 0);
    std::fill(q.begin(), q.begin() + top, 1.0 / top);
    addMultinomial(covariance, kNumbers, q, a.drawsOfTop[top] * perDraw * drawFactor(top, perDraw));
  }
  a.tests.push_back({gbk("49个号码"), chiSquaredTest(observed, expected, covariance)});
}

// Phase 4: the distribution of each attribute and its test, each lunar year
// and number range with its own class sizes.
void testDistributions(Analysis& a, const DrawPass& pass, int perDraw) {
  const ClassIndex& ix = classIndex();
  // n counts every draw of the range. It turns the draw-weighted class sizes into an average class
  // size per draw.
  const int n = static_cast<int>(a.draws.size());
  std::vector<YearClasses> years;
  std::vector<int> yearDraws;
  std::vector<int> yearTops;
  for (const auto& [key, count] : pass.drawsOfYear) {
    years.push_back(yearClasses(key.first, key.second));
    yearDraws.push_back(count);
    yearTops.push_back(key.first);
  }
  for (int k = 0; k < kAttributes; ++k) {
    const std::size_t classes = ix.names[k].size();
    Distribution dist{static_cast<Attribute>(k), {}};
    std::vector<int> observed(classes);
    std::vector<double> expected(classes, 0), sizes(classes, 0), covariance(classes * classes, 0);
    for (std::size_t y = 0; y < years.size(); ++y) {
      std::vector<double> q(classes);
      for (std::size_t c = 0; c < classes; ++c) {
        // q is the share of 1..top in class c under that group's lunar year.
        q[c] = double(years[y].sizes[k][c]) / yearTops[y];
        expected[c] += double(yearDraws[y]) * perDraw * q[c];
        sizes[c] += double(yearDraws[y]) * years[y].sizes[k][c];
      }
      addMultinomial(covariance, classes, q, double(yearDraws[y]) * perDraw * drawFactor(yearTops[y], perDraw));
    }
    for (std::size_t c = 0; c < classes; ++c) {
      observed[c] = pass.classCounts[k][c];
      // Without draws the class sizes of the table year are shown.
      const double size = n > 0 ? sizes[c] / n : double(ix.sizes[k][c]);
      dist.classes.push_back({ix.names[k][c], size, pass.classCounts[k][c], expected[c]});
    }
    a.tests.push_back({attributeName(dist.attribute), chiSquaredTest(observed, expected, covariance)});
    a.distributions.push_back(std::move(dist));
  }
}

// Phase 5: Holm's method over the tests with enough draws, and the verdict
// of the page.
void combineTests(Analysis& a) {
  std::vector<std::size_t> tested;
  std::vector<double> p;
  for (std::size_t t = 0; t < a.tests.size(); ++t)
    if (a.tests[t].result.verdict != Verdict::TooFewDraws) {
      tested.push_back(t);
      p.push_back(a.tests[t].result.pValue);
    }
  const std::vector<double> adjusted = holmAdjusted(p);
  a.overall.tested = static_cast<int>(tested.size());
  for (std::size_t i = 0; i < tested.size(); ++i) {
    a.tests[tested[i]].holmP = adjusted[i];
    if (significant(adjusted[i])) ++a.overall.rejected;
    a.overall.p = std::min(a.overall.p, adjusted[i]);
  }
  a.overall.verdict = tested.empty()           ? Verdict::TooFewDraws
                      : a.overall.rejected > 0 ? Verdict::Inconsistent
                                               : Verdict::Consistent;
}

// Phase 6: the pairs that came out together most often.
void listPairs(Analysis& a, const DrawPass& pass) {
  std::vector<PairCount> pairs;
  // 49 x 48 / 2 = 1176 pairs, each listed as p < q.
  pairs.reserve(kNumbers * (kNumbers - 1) / 2);
  for (int p = 1; p <= kNumbers; ++p)
    for (int q = p + 1; q <= kNumbers; ++q) pairs.push_back({p, q, pass.pairCounts[p][q]});
  // stable_sort keeps pairs with equal counts in (p, q) order.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const PairCount& x, const PairCount& y) { return x.count > y.count; });
  // Only pairs that came out together at all are listed.
  const auto together = static_cast<std::size_t>(
      std::count_if(pairs.begin(), pairs.end(), [](const PairCount& x) { return x.count > 0; }));
  const std::size_t keep = std::min(kPairListLength, together);
  a.pairs.assign(pairs.begin(), pairs.begin() + static_cast<long>(keep));
  if (keep > 0)
    for (std::size_t i = keep; i < pairs.size() && pairs[i].count == a.pairs.back().count; ++i) ++a.pairsTiedBeyond;
}

}  // namespace

Analysis analyse(std::span<const Draw> range, Scope scope) {
  Analysis a;
  a.scope = scope;
  a.draws.assign(range.begin(), range.end());
  // The Special scope samples only the special number of each draw; any other scope samples all
  // seven.
  const int perDraw = scope == Scope::Special ? 1 : kPerDraw;
  a.samples = static_cast<int>(range.size()) * perDraw;
  // The inverse of drawFactor(kNumbers, kPerDraw), 48 / 42 ≈ 1.143, used when all seven numbers
  // are counted.
  a.varianceScale = scope == Scope::Special ? 1.0 : double(kNumbers - 1) / double(kNumbers - kPerDraw);

  // readDraws must run first: it fills drawsOfTop and the pass that the later phases read.
  // combineTests must come after every test has been pushed.
  const DrawPass pass = readDraws(a, range, perDraw);
  finishNumbers(a, pass, perDraw);
  testNumbers(a, perDraw);
  testDistributions(a, pass, perDraw);
  combineTests(a);
  listPairs(a, pass);
  return a;
}

}  // namespace corvanta::analysis
