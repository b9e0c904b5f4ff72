#include "analysis/Backtest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "board/KillFilters.h"
#include "board/NumberBoard.h"
#include "board/PastedNumbers.h"
#include "text/Gbk.h"

namespace corvanta::analysis {
namespace {

using text::gbk;

NumberSet upTo(int top) { return ((NumberSet{1} << top) - 1) << 1; }

// A distribution over whole counts from `offset` on.
struct Pmf {
  int offset = 0;
  std::vector<double> p;
};

// The binomial distribution of n draws with chance q (0 < q < 1), cut to its
// mean +- 9 standard deviations (the mass left out is under 1e-18, far below
// any p-value the page shows, 120 times over). Worked
// out from its mode both ways by the ratio of neighbouring terms, which stays
// exact where the terms get small.
Pmf binomialPmf(int n, double q) {
  const double mean = n * q, sd = std::sqrt(n * q * (1 - q));
  const int lo = std::max(0, static_cast<int>(std::floor(mean - 9 * sd)) - 2);
  const int hi = std::min(n, static_cast<int>(std::ceil(mean + 9 * sd)) + 2);
  const int mode = std::clamp(static_cast<int>(std::floor((n + 1) * q)), lo, hi);
  Pmf out;
  out.offset = lo;
  out.p.assign(static_cast<std::size_t>(hi - lo + 1), 0.0);
  const boost::math::binomial_distribution<double> dist(n, q);
  out.p[static_cast<std::size_t>(mode - lo)] = boost::math::pdf(dist, mode);
  const double odds = q / (1 - q);
  for (int k = mode; k < hi; ++k)
    out.p[static_cast<std::size_t>(k + 1 - lo)] = out.p[static_cast<std::size_t>(k - lo)] * (n - k) / (k + 1) * odds;
  for (int k = mode; k > lo; --k)
    out.p[static_cast<std::size_t>(k - 1 - lo)] = out.p[static_cast<std::size_t>(k - lo)] * k / (n - k + 1) / odds;
  return out;
}

// out[k] = the sum over i of a[i] * b[k - i], for k from 0 to na + nb - 2.
// Sixteen sums are made at a time in four vectors of four, their terms added
// in the order of i, as a plain loop over i and then k adds them: the sums
// are the same to the last bit on every processor (the file is compiled
// without fused multiply-adds). Lanes past an end of b read zeros, which add
// nothing. The widest vector unit the processor has is picked when the
// program starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
void addProducts(const double* a, std::size_t na, const double* b, std::size_t nb, double* out) {
  using Lanes = double __attribute__((vector_size(32)));
  constexpr std::size_t kLanes = 4, kAtOnce = 16;
  const std::size_t n = na + nb - 1;
  std::vector<double> padded(nb + 2 * (kAtOnce - 1), 0.0);
  double* const zeroPadded = padded.data() + (kAtOnce - 1);  // b[j] from j = -15 to nb + 14
  for (std::size_t j = 0; j < nb; ++j) zeroPadded[j] = b[j];
  for (std::size_t k0 = 0; k0 < n; k0 += kAtOnce) {
    Lanes s0 = {}, s1 = {}, s2 = {}, s3 = {};
    const std::size_t first = k0 + 1 > nb ? k0 + 1 - nb : 0, last = std::min(na - 1, k0 + kAtOnce - 1);
    const double* terms = zeroPadded + static_cast<std::ptrdiff_t>(k0) - static_cast<std::ptrdiff_t>(first);
    for (std::size_t i = first; i <= last; ++i, --terms) {
      const Lanes x = {a[i], a[i], a[i], a[i]};
      Lanes t0, t1, t2, t3;
      std::memcpy(&t0, terms, sizeof t0);
      std::memcpy(&t1, terms + kLanes, sizeof t1);
      std::memcpy(&t2, terms + 2 * kLanes, sizeof t2);
      std::memcpy(&t3, terms + 3 * kLanes, sizeof t3);
      s0 += x * t0;
      s1 += x * t1;
      s2 += x * t2;
      s3 += x * t3;
    }
    double done[kAtOnce];
    std::memcpy(done, &s0, sizeof s0);
    std::memcpy(done + kLanes, &s1, sizeof s1);
    std::memcpy(done + 2 * kLanes, &s2, sizeof s2);
    std::memcpy(done + 3 * kLanes, &s3, sizeof s3);
    for (std::size_t k = 0; k < kAtOnce && k0 + k < n; ++k) out[k0 + k] = done[k];
  }
}

// The sum of two independent counts, without the far tails (terms under
// 1e-25, which no p-value shown or adjusted can reach).
Pmf convolve(const Pmf& a, const Pmf& b) {
  std::vector<double> sum(a.p.size() + b.p.size() - 1);
  addProducts(a.p.data(), a.p.size(), b.p.data(), b.p.size(), sum.data());
  std::size_t first = 0, last = sum.size();
  while (first + 1 < last && sum[first] < 1e-25) ++first;
  while (last - 1 > first && sum[last - 1] < 1e-25) --last;
  Pmf out;
  out.offset = a.offset + b.offset + static_cast<int>(first);
  out.p.assign(sum.begin() + static_cast<long>(first), sum.begin() + static_cast<long>(last));
  return out;
}

// Binomial distributions already worked out, by draws and chance: the filters
// of one table share most of them.
using PmfCache = std::map<std::pair<int, double>, Pmf>;

const Pmf& cachedBinomialPmf(int n, double q, PmfCache& cache) {
  auto [it, isNew] = cache.try_emplace({n, q});
  if (isNew) it->second = binomialPmf(n, q);
  return it->second;
}

// The distribution of the number of draws caught: groups of draws, each
// group with one chance. One group: Boost's binomial tails. Several: all but
// the largest group convolved, and the largest group's cumulative tails
// summed against them, so the largest never has to be convolved.
class CountDistribution {
 public:
  // `pmfs` keeps the binomial distributions for other distributions to use.
  CountDistribution(std::span<const int> counts, std::span<const double> chances, PmfCache* pmfs = nullptr) {
    for (std::size_t g = 0; g < counts.size(); ++g) {
      if (counts[g] == 0 || chances[g] <= 0) continue;
      if (chances[g] >= 1) shift_ += counts[g];
      else groups_.push_back({counts[g], chances[g]});
    }
    if (groups_.size() < 2) return;
    std::sort(groups_.begin(), groups_.end());
    PmfCache own;
    PmfCache& cache = pmfs ? *pmfs : own;
    auto pmf = [&](std::size_t g) -> const Pmf& {
      return cachedBinomialPmf(groups_[g].first, groups_[g].second, cache);
    };
    rest_ = pmf(0);
    for (std::size_t g = 1; g + 1 < groups_.size(); ++g) rest_ = convolve(rest_, pmf(g));
    const Pmf& largest = pmf(groups_.size() - 1);
    largestOffset_ = largest.offset;
    const std::size_t w = largest.p.size();
    // Each tail summed from its small end, so that small tails keep their digits.
    atMost_.assign(w, 0.0);
    atLeast_.assign(w, 0.0);
    for (std::size_t i = 0; i < w; ++i) atMost_[i] = largest.p[i] + (i ? atMost_[i - 1] : 0.0);
    for (std::size_t i = w; i-- > 0;) atLeast_[i] = largest.p[i] + (i + 1 < w ? atLeast_[i + 1] : 0.0);
  }

  // False when the count cannot vary.
  bool varies() const { return !groups_.empty(); }

  // P(count <= k) and P(count >= k).
  std::pair<double, double> tails(int k) const {
    k -= shift_;
    if (groups_.size() == 1) {
      const auto [n, q] = groups_[0];
      const boost::math::binomial_distribution<double> dist(n, q);
      return {k < 0    ? 0
              : k >= n ? 1
                       : boost::math::cdf(dist, k),
              k <= 0  ? 1
              : k > n ? 0
                      : boost::math::cdf(boost::math::complement(dist, k - 1))};
    }
    const int w = static_cast<int>(atMost_.size());
    double lower = 0, upper = 0;
    for (std::size_t j = 0; j < rest_.p.size(); ++j) {
      const int x = k - rest_.offset - static_cast<int>(j) - largestOffset_;  // the largest group's share
      lower += rest_.p[j] * (x < 0 ? 0.0 : x >= w ? 1.0 : atMost_[static_cast<std::size_t>(x)]);
      upper += rest_.p[j] * (x <= 0 ? 1.0 : x >= w ? 0.0 : atLeast_[static_cast<std::size_t>(x)]);
    }
    return {lower, upper};
  }

 private:
  int shift_ = 0;  // draws caught for certain
  std::vector<std::pair<int, double>> groups_;
  Pmf rest_;
  int largestOffset_ = 0;
  std::vector<double> atMost_, atLeast_;
};

void setPValue(CountTest& t) {
  t.lowerTail = std::clamp(t.lowerTail, 0.0, 1.0);
  t.upperTail = std::clamp(t.upperTail, 0.0, 1.0);
  t.pValue = std::min(1.0, 2 * std::min(t.lowerTail, t.upperTail));
}

std::string pText(double p) { return p < 0.0001 ? "<0.0001" : pValueText(p); }

// The special numbers of a range counted by number, and its draws by their range.
struct RangeCounts {
  std::array<int, kNumbers + 1> specials{};
  std::array<int, kNumbers + 1> drawsOfTop{};
};

RangeCounts countRange(std::span<const Draw> range) {
  RangeCounts c;
  for (const Draw& d : range) {
    ++c.specials[d.special()];
    ++c.drawsOfTop[d.top];
  }
  return c;
}

CountTest testWith(const CountDistribution& d, std::span<const int> counts, std::span<const double> chances,
                   int observed) {
  CountTest t;
  t.observed = observed;
  for (std::size_t g = 0; g < counts.size(); ++g) {
    t.draws += counts[g];
    t.expected += counts[g] * chances[g];
  }
  if (!d.varies()) return t;
  t.tested = true;
  std::tie(t.lowerTail, t.upperTail) = d.tails(observed);
  setPValue(t);
  return t;
}

// Filters whose sets hold as many numbers of each draw's range share one
// distribution: it is worked out once for all of them, and the binomial
// distributions it is made of once for all distributions.
struct DistributionCache {
  std::map<std::vector<int>, std::shared_ptr<const CountDistribution>> byShape;
  PmfCache pmfs;
};

CountTest testCounted(const RangeCounts& c, NumberSet set, DistributionCache* cache = nullptr) {
  std::vector<int> counts;
  std::vector<double> chances;
  std::vector<int> inRange;
  int observed = 0;
  for (int n = 1; n <= kNumbers; ++n)
    if (set >> n & 1) observed += c.specials[n];
  for (int top = 1; top <= kNumbers; ++top) {
    if (c.drawsOfTop[top] == 0) continue;
    counts.push_back(c.drawsOfTop[top]);
    chances.push_back(double(std::popcount(set & upTo(top))) / top);
    inRange.push_back(std::popcount(set & upTo(top)));
  }
  if (!cache) return testWith(CountDistribution(counts, chances), counts, chances, observed);
  auto& d = cache->byShape[inRange];
  if (!d) d = std::make_shared<const CountDistribution>(counts, chances, &cache->pmfs);
  return testWith(*d, counts, chances, observed);
}

}  // namespace

int setSize(NumberSet s) { return std::popcount(s & kAllNumbers); }

std::string setText(NumberSet s) {
  std::string out;
  for (int n = 1; n <= kNumbers; ++n)
    if (s >> n & 1) out += (out.empty() ? "" : " ") + text::twoDigits(n);
  return out;
}

NumberSet killedByFilter(std::size_t filter, const model::NumberTable& table) {
  board::NumberBoard scratch;
  board::applyKillFilter(scratch, board::killFilters(table).at(filter), true);
  NumberSet s = 0;
  for (int n = 1; n <= kNumbers; ++n)
    if (scratch.ballState(n) == board::BallState::Killed) s |= NumberSet{1} << n;
  return s;
}

bool boardChoiceOf(const std::vector<std::string>& killClasses, const std::string* keepText, BoardChoice& choice,
                   std::string& unknown, const model::NumberTable& table) {
  const auto& filters = board::killFilters(table);
  board::NumberBoard scratch;
  if (keepText) board::applyPastedNumbers(scratch, *keepText, board::PasteMode::Keep, false);
  choice.ticked.assign(filters.size(), false);
  const std::string prefix = gbk("A选择框_");
  for (const std::string& name : killClasses) {
    std::size_t found = filters.size();
    for (std::size_t i = 0; i < filters.size() && found == filters.size(); ++i)
      if (filters[i].className == name || filters[i].control == name || filters[i].control == prefix + name) found = i;
    if (found == filters.size()) {
      unknown = name;
      return false;
    }
    choice.ticked[found] = true;
    board::applyKillFilter(scratch, filters[found], true);
  }
  choice.live = 0;
  for (int n = 1; n <= kNumbers; ++n)
    if (scratch.ballState(n) == board::BallState::Live) choice.live |= NumberSet{1} << n;
  return true;
}

CountTest countTest(std::span<const int> counts, std::span<const double> chances, int observed) {
  return testWith(CountDistribution(counts, chances), counts, chances, observed);
}

CountTest testSet(std::span<const Draw> draws, NumberSet set) { return testCounted(countRange(draws), set); }

BoardBacktest backtestBoard(std::span<const Draw> range, NumberSet live) {
  BoardBacktest b;
  b.live = live & kAllNumbers;
  b.test = testSet(range, b.live);
  b.runningHits.reserve(range.size());
  b.runningExpected.reserve(range.size());
  std::array<double, kNumbers + 1> chanceOfTop{};
  for (int top = 1; top <= kNumbers; ++top) chanceOfTop[top] = double(std::popcount(b.live & upTo(top))) / top;
  b.runningVariance.reserve(range.size());
  int hits = 0;
  double expected = 0, variance = 0;
  for (const Draw& d : range) {
    const double p = chanceOfTop[d.top];
    hits += static_cast<int>(b.live >> d.special() & 1);
    expected += p;
    variance += p * (1 - p);
    b.runningHits.push_back(hits);
    b.runningExpected.push_back(expected);
    b.runningVariance.push_back(variance);
  }
  return b;
}

double fairBand(const BoardBacktest& b, std::size_t i) { return kBand95 * std::sqrt(b.runningVariance.at(i)); }

void backtestFilters(std::span<const Draw> range, const std::vector<bool>& ticked, Backtest& out,
                     const model::NumberTable& table) {
  const RangeCounts counts = countRange(range);
  out.draws = range.size();
  out.firstPeriod = range.empty() ? std::string() : range.front().period;
  out.lastPeriod = range.empty() ? std::string() : range.back().period;
  out.smallestTop = kNumbers;
  int tops = 0;
  for (int top = 1; top <= kNumbers; ++top)
    if (counts.drawsOfTop[top] > 0) {
      ++tops;
      out.smallestTop = std::min(out.smallestTop, top);
    }
  out.mixedRanges = tops > 1;
  out.tableYear = table.year();
  const std::size_t m = board::killFilters(table).size();
  out.filters.assign(m, {});
  std::vector<double> p;
  std::vector<std::size_t> tested;
  DistributionCache cache;
  for (std::size_t i = 0; i < m; ++i) {
    FilterBacktest& f = out.filters[i];
    f.filter = i;
    f.set = killedByFilter(i, table);
    f.test = testCounted(counts, f.set, &cache);
    if (f.test.tested) {
      p.push_back(f.test.pValue);
      tested.push_back(i);
    }
  }
  const std::vector<double> adjusted = holmAdjusted(p);
  out.tested = static_cast<int>(tested.size());
  out.flagged = out.holmFlagged = 0;
  out.smallestHolm = 1;
  for (std::size_t j = 0; j < tested.size(); ++j) {
    FilterBacktest& f = out.filters[tested[j]];
    f.holmP = adjusted[j];
    out.flagged += f.test.pValue < kSignificanceLevel;
    out.holmFlagged += f.holmP < kSignificanceLevel;
    out.smallestHolm = std::min(out.smallestHolm, f.holmP);
  }
  out.verdict = out.tested == 0       ? Verdict::TooFewDraws
                : out.holmFlagged > 0 ? Verdict::Inconsistent
                                      : Verdict::Consistent;
  markTicked(out, ticked);
}

void markTicked(Backtest& b, const std::vector<bool>& ticked) {
  for (std::size_t i = 0; i < b.filters.size(); ++i) b.filters[i].ticked = i < ticked.size() && ticked[i];
}

Backtest backtest(std::span<const Draw> range, const BoardChoice& choice, const model::NumberTable& table) {
  Backtest b;
  backtestFilters(range, choice.ticked, b, table);
  b.board = backtestBoard(range, choice.live);
  return b;
}

std::string boardSentence(const Backtest& b) {
  const BoardBacktest& board = b.board;
  const CountTest& t = board.test;
  const int live = setSize(board.live);
  if (b.draws == 0) return gbk("没有开奖记录，无法回测。");
  if (live == 0) return gbk("挑码面板上的号码已经全部杀掉，特码不可能落在其中，没有什么可以回测。");
  const std::string counts = gbk("挑码面板现在留下") + std::to_string(live) + gbk("个号码。在这") +
                             std::to_string(b.draws) + gbk("期中，特码落在这些号码里") + std::to_string(t.observed) +
                             gbk("期；只凭号码个数，公平的开奖平均会有") + decimal(t.expected) + gbk("期。");
  if (!t.tested) return counts + gbk("这些号码包括了每一期能开出的全部号码，落中是必然的，不说明任何问题。");
  std::string s = counts + gbk("二项检验p=") + pText(t.pValue);
  if (t.pValue >= kSignificanceLevel) {
    s += gbk("：这个差别在随机起伏之内，不能说明这样挑码比只凭号码个数更好或更差。");
    if (b.draws < kShortRange) s += gbk("范围较短时，真实存在的差异也可能看不出来。");
  } else if (t.observed > t.expected) {
    s += gbk("：落中的次数多于号码个数能解释的范围。");
  } else {
    s += gbk("：落中的次数少于号码个数能解释的范围，这样挑码在这段记录中反而常把特码杀掉。");
  }
  if (t.pValue < kSignificanceLevel)
    s +=
        gbk("不过即使开奖完全公平，也约有二十分之一的机会得出这样的结果；这只说明过去，每期开奖互不相关，"
            "过去的结果不会改变下一期。");
  return s;
}

std::string filtersSentence(const Backtest& b) {
  if (b.verdict == Verdict::TooFewDraws) return gbk("没有可以检验的开奖记录。");
  const int expectedAlone = static_cast<int>(std::lround(b.tested * kSignificanceLevel));
  std::string s = std::to_string(b.tested) + gbk("个过滤项中，有") + std::to_string(b.flagged) +
                  gbk("项单看p值小于0.05；即使开奖完全公平，单看也约有二十分之一（这里约") +
                  std::to_string(expectedAlone) + gbk("项）会这样，所以要合起来看。按Holm方法把") +
                  std::to_string(b.tested) + gbk("项合起来校正后，");
  if (b.verdict == Verdict::Consistent) {
    s +=
        gbk("没有一项与号码个数所预期的不同：没有哪个过滤项显示出比它的号码个数更好或更差的杀码效果。"
            "公平的开奖至少有95%的记录会得到这样的结论。");
    if (b.draws < kShortRange)
      s += gbk("不过这段范围只有") + std::to_string(b.draws) + gbk("期，范围较短时，真实存在的差异也可能看不出来。");
    return s;
  }
  return s + gbk("仍有") + std::to_string(b.holmFlagged) + gbk("项与号码个数所预期的不同（最小校正p值") +
         pText(b.smallestHolm) +
         gbk("）。即使开奖完全公平，也只有不到5%的记录会这样；但这只说明过去，每期开奖互不相关，"
             "过去的结果不会改变下一期。");
}

std::string backtestNote(const Backtest& b) {
  std::string s = gbk("只看特码。期望期数把每一期的机会加起来：号码个数除以那一期能开出的号码个数");
  if (b.mixedRanges || b.smallestTop < kNumbers)
    s += gbk("（这段记录中有的期只开01至") + text::twoDigits(b.smallestTop) + gbk("，更大的号码不计入那一期）");
  s +=
      gbk("。p值是双侧的精确检验（各期机会相同时为二项分布，否则把各号码范围的二项分布合起来），"
          "校正p值按Holm方法把所有过滤项合起来。过滤项按挑码面板现在杀的号码计算");
  // The zodiac and element filters kill the numbers of the table in use for
  // every draw of the range, whatever year the draw was in.
  if (b.tableYear != model::kTableYear)
    s += gbk("（生肖和五行按") + model::tableName(b.tableYear) + gbk("，每一期都一样）");
  s += gbk("。");
  return s;
}

Table backtestBoardTable(const Backtest& b) {
  Table t;
  t.title = gbk("当前挑码");
  for (const char* h : {"留下号码", "号码数", "落中期数", "期望期数", "比值", "p值"}) t.header.push_back(gbk(h));
  const CountTest& c = b.board.test;
  t.rows.push_back({setText(b.board.live), std::to_string(setSize(b.board.live)), std::to_string(c.observed),
                    decimal(c.expected), c.expected > 0 ? decimal(c.ratio()) : std::string("-"),
                    c.tested ? pText(c.pValue) : std::string("-")});
  return t;
}

Table backtestFilterTable(const Backtest& b) {
  Table t;
  t.title = gbk("杀码过滤项");
  for (const char* h : {"标记", "分组", "过滤项", "号码数", "杀中期数", "期望期数", "比值", "p值", "校正p值"})
    t.header.push_back(gbk(h));
  const auto& filters = board::killFilters(model::numberTable(b.tableYear));
  const auto& groups = board::filterGroups();
  for (const FilterBacktest& f : b.filters) {
    const auto& k = filters[f.filter];
    const CountTest& c = f.test;
    t.rows.push_back({f.ticked ? gbk("√") : std::string(), groups[static_cast<std::size_t>(k.group)].caption,
                      k.className, std::to_string(setSize(f.set)), std::to_string(c.observed), decimal(c.expected),
                      c.expected > 0 ? decimal(c.ratio()) : std::string("-"),
                      c.tested ? pText(c.pValue) : std::string("-"), c.tested ? pText(f.holmP) : std::string("-")});
  }
  return t;
}

std::string backtestTitle(const Backtest& b, const std::string& rangeTitle) {
  return gbk("杀码回测：") + rangeTitle + gbk("　") + model::tableName(b.tableYear);
}

std::string backtestCsvText(const Backtest& b, std::span<const std::size_t> filterOrder, const std::string& title) {
  // Two tables one after the other, a blank line between: the board's row,
  // then the filters in the order given (the order on screen).
  const Table board = backtestBoardTable(b);
  const Table all = backtestFilterTable(b);
  Table filters;
  filters.header = all.header;
  for (std::size_t i : filterOrder)
    if (i < all.rows.size()) filters.rows.push_back(all.rows[i]);
  std::string out = csvText(board, title);
  out += "\r\n";
  out += csvText(filters).substr(3);  // one byte-order mark, at the start of the file
  return out;
}

std::string backtestReport(const Backtest& b, const std::string& title) {
  const std::string eol = "\r\n";
  auto section = [&](const Table& t, const std::string& sentence) {
    return eol + gbk("【") + t.title + gbk("】") + eol + tabText(t) + sentence + eol;
  };
  return gbk("杀码回测：") + title + eol + backtestNote(b) + eol + section(backtestBoardTable(b), boardSentence(b)) +
         section(backtestFilterTable(b), filtersSentence(b));
}

}  // namespace corvanta::analysis
