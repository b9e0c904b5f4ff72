#include "analysis/DrawAnalysis.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <numeric>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::analysis {
namespace {

using text::gbk;

// The class of number n under each attribute, as an index into its class list.
struct ClassIndex {
  std::array<std::array<std::uint8_t, kNumbers + 1>, kAttributes> of{};
  std::array<std::vector<std::string>, kAttributes> names;
  std::array<std::vector<int>, kAttributes> sizes;
};

const ClassIndex& classIndex() {
  static const ClassIndex index = [] {
    ClassIndex ix;
    auto& zodiac = ix.names[static_cast<int>(Attribute::Zodiac)];
    for (model::Animal a = 0; a < 12; ++a) zodiac.push_back(model::animalName(a));
    for (auto w : {model::Wave::Red, model::Wave::Blue, model::Wave::Green})
      ix.names[static_cast<int>(Attribute::Wave)].push_back(model::waveName(w) + gbk("波"));
    for (auto e : model::allElements()) ix.names[static_cast<int>(Attribute::Element)].push_back(model::elementName(e));
    for (int k = 0; k <= 4; ++k) ix.names[static_cast<int>(Attribute::Head)].push_back(std::to_string(k) + gbk("头"));
    for (int k = 0; k <= 9; ++k) ix.names[static_cast<int>(Attribute::Tail)].push_back(std::to_string(k) + gbk("尾"));
    ix.names[static_cast<int>(Attribute::Parity)] = {gbk("单"), gbk("双")};
    ix.names[static_cast<int>(Attribute::Size)] = {gbk("小"), gbk("大")};
    for (int n = 1; n <= kNumbers; ++n) {
      const auto& a = model::attributes(n);
      const std::array<int, kAttributes> cls{a.zodiac, static_cast<int>(a.wave), static_cast<int>(a.fiveElement),
                                             a.head, a.tail, a.isOdd ? 0 : 1, a.isBig ? 1 : 0};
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

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

RankedList ranked(const std::array<NumberStats, kNumbers + 1>& stats, bool hottest) {
  std::array<Ranked, kNumbers> all{};
  for (int n = 1; n <= kNumbers; ++n) all[n - 1] = {n, stats[n].count};
  std::stable_sort(all.begin(), all.end(), [hottest](const Ranked& a, const Ranked& b) {
    return hottest ? a.count > b.count : a.count < b.count;
  });
  RankedList list;
  list.entries.assign(all.begin(), all.begin() + kHotColdLength);
  const int last = list.entries.back().count;
  for (std::size_t i = kHotColdLength; i < all.size(); ++i)
    if (all[i].count == last) ++list.tiedBeyond;
  return list;
}

}  // namespace

const std::string& attributeName(Attribute a) {
  static const std::array<std::string, kAttributes> names{gbk("生肖"), gbk("波色"), gbk("五行"), gbk("头数"),
                                                          gbk("尾数"), gbk("单双"), gbk("大小")};
  return names[static_cast<int>(a)];
}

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

std::vector<Draw> parseDraws(const records::DrawRecordStore& store, std::size_t* skipped) {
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
      const int v = records::numberValue(k < 6 ? records::regularNumber(line, k + 1) : records::specialNumber(line));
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
    draws.push_back(std::move(d));
  }
  if (skipped) *skipped = left;
  return draws;
}

std::span<const Draw> lastDraws(const std::vector<Draw>& draws, std::size_t count) {
  std::span<const Draw> all(draws);
  if (count == 0 || count >= all.size()) return all;
  return all.last(count);
}

double chiSquaredPValue(double statistic, int degreesOfFreedom) {
  if (degreesOfFreedom < 1) return 1.0;
  if (!(statistic > 0)) return 1.0;
  const boost::math::chi_squared dist(degreesOfFreedom);
  return boost::math::cdf(boost::math::complement(dist, statistic));
}

ChiSquaredResult chiSquaredTest(std::span<const int> observed, std::span<const double> expected, double scale) {
  ChiSquaredResult r;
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
  if (r.smallestExpected < 5.0 || r.degreesOfFreedom < 1) r.verdict = Verdict::TooFewDraws;
  else r.verdict = r.pValue < 0.05 ? Verdict::Inconsistent : Verdict::Consistent;
  return r;
}

const std::string& verdictName(Verdict v) {
  static const std::array<std::string, 3> names{gbk("相符"), gbk("不相符"), gbk("样本不足")};
  return names[static_cast<int>(v)];
}

std::string verdictSentence(const ChiSquaredResult& r) {
  switch (r.verdict) {
    case Verdict::Consistent:
      return gbk("在5%的显著性水平下，这段记录与公平的随机开奖相符：各项出现次数的多少只是正常的随机起伏。"
                 "每期开奖互不相关，过去的冷热不会改变下一期的结果。");
    case Verdict::Inconsistent:
      return gbk("在5%的显著性水平下，这段记录与公平的随机开奖不相符：出现次数的偏差大于正常的随机起伏。"
                 "不过，即使开奖完全公平，二十次检验里也约有一次会得出这样的结果；"
                 "而且每期开奖互不相关，过去的开奖不会改变下一期的结果。");
    case Verdict::TooFewDraws:
      break;
  }
  return gbk("期数太少（有的期望次数不足5次），卡方检验在这里不可靠，看不出开奖是否公平，请选择更多的期数。"
             "每期开奖互不相关，过去的开奖不会改变下一期的结果。");
}

Analysis analyse(std::span<const Draw> range, Scope scope) {
  const ClassIndex& ix = classIndex();
  Analysis a;
  a.scope = scope;
  a.draws.assign(range.begin(), range.end());
  const int n = static_cast<int>(range.size());
  const int perDraw = scope == Scope::Special ? 1 : kPerDraw;
  a.samples = n * perDraw;
  a.expectedPerNumber = static_cast<double>(a.samples) / kNumbers;
  a.varianceScale = scope == Scope::Special ? 1.0 : double(kNumbers - 1) / double(kNumbers - kPerDraw);
  a.expectedPerPair = n * double(kPerDraw * (kPerDraw - 1)) / double(kNumbers * (kNumbers - 1));

  // Running state of the one pass: the draw index at which each number and
  // each trend class was last hit (-1: not yet), and the class counts.
  std::array<int, kNumbers + 1> lastSeen;
  lastSeen.fill(-1);
  std::array<int, kTrendColumns> trendLast;
  trendLast.fill(-1);
  std::array<std::array<int, 12>, kAttributes> classCounts{};
  std::array<std::array<int, kNumbers + 1>, kNumbers + 1> pairCounts{};
  constexpr int kZodiacColumn = kNumbers, kWaveColumn = kNumbers + 12, kTailColumn = kNumbers + 15;
  const auto& zodiacOf = ix.of[static_cast<int>(Attribute::Zodiac)];
  const auto& waveOf = ix.of[static_cast<int>(Attribute::Wave)];
  const auto& tailOf = ix.of[static_cast<int>(Attribute::Tail)];
  a.trend.resize(static_cast<std::size_t>(n) * kTrendColumns);

  for (int i = 0; i < n; ++i) {
    const Draw& d = range[i];
    const auto first = d.numbers.begin() + (kPerDraw - perDraw);
    std::array<bool, kTrendColumns> hit{};
    for (auto it = first; it != d.numbers.end(); ++it) {
      const int num = *it;
      NumberStats& s = a.numbers[num];
      s.longestGap = std::max(s.longestGap, i - lastSeen[num] - 1);
      lastSeen[num] = i;
      ++s.count;
      hit[num - 1] = true;
      for (int k = 0; k < kAttributes; ++k) ++classCounts[k][ix.of[k][num]];
    }
    const int sp = d.special();
    hit[kZodiacColumn + zodiacOf[sp]] = true;
    hit[kWaveColumn + waveOf[sp]] = true;
    hit[kTailColumn + tailOf[sp]] = true;
    int* row = &a.trend[static_cast<std::size_t>(i) * kTrendColumns];
    for (int c = 0; c < kTrendColumns; ++c) {
      if (hit[c]) trendLast[c] = i;
      row[c] = i - trendLast[c];
    }
    for (int x = 0; x < kPerDraw; ++x)
      for (int y = x + 1; y < kPerDraw; ++y) {
        const int p = std::min(d.numbers[x], d.numbers[y]), q = std::max(d.numbers[x], d.numbers[y]);
        if (p != q) ++pairCounts[p][q];
      }
  }

  for (int num = 1; num <= kNumbers; ++num) {
    NumberStats& s = a.numbers[num];
    s.currentGap = n - 1 - lastSeen[num];
    s.longestGap = std::max(s.longestGap, s.currentGap);
    s.averageGap = double(n - s.count) / double(s.count + 1);
  }
  a.hot = ranked(a.numbers, true);
  a.cold = ranked(a.numbers, false);

  // Distributions and their tests; the 49 numbers first.
  {
    std::vector<int> observed(kNumbers);
    std::vector<double> expected(kNumbers, a.expectedPerNumber);
    for (int num = 1; num <= kNumbers; ++num) observed[num - 1] = a.numbers[num].count;
    a.tests.push_back({gbk("49个号码"), chiSquaredTest(observed, expected, a.varianceScale)});
  }
  for (int k = 0; k < kAttributes; ++k) {
    Distribution dist{static_cast<Attribute>(k), {}};
    std::vector<int> observed;
    std::vector<double> expected;
    for (std::size_t c = 0; c < ix.names[k].size(); ++c) {
      const int size = ix.sizes[k][c];
      const double e = double(a.samples) * size / kNumbers;
      dist.classes.push_back({ix.names[k][c], size, classCounts[k][c], e});
      observed.push_back(classCounts[k][c]);
      expected.push_back(e);
    }
    a.tests.push_back({attributeName(dist.attribute), chiSquaredTest(observed, expected, a.varianceScale)});
    a.distributions.push_back(std::move(dist));
  }

  std::vector<PairCount> pairs;
  pairs.reserve(kNumbers * (kNumbers - 1) / 2);
  for (int p = 1; p <= kNumbers; ++p)
    for (int q = p + 1; q <= kNumbers; ++q) pairs.push_back({p, q, pairCounts[p][q]});
  std::stable_sort(pairs.begin(), pairs.end(), [](const PairCount& x, const PairCount& y) { return x.count > y.count; });
  // Only pairs that came out together at all are listed.
  const auto together = static_cast<std::size_t>(
      std::count_if(pairs.begin(), pairs.end(), [](const PairCount& x) { return x.count > 0; }));
  const std::size_t keep = std::min(kPairListLength, together);
  a.pairs.assign(pairs.begin(), pairs.begin() + static_cast<long>(keep));
  if (keep > 0)
    for (std::size_t i = keep; i < pairs.size() && pairs[i].count == a.pairs.back().count; ++i) ++a.pairsTiedBeyond;
  return a;
}

}  // namespace corvanta::analysis
