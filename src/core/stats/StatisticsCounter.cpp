#include "stats/StatisticsCounter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/NumberModel.h"
#include "stats/BracketFilter.h"
#include "stats/TextForms.h"
#include "stats/Vocabulary.h"
#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

// Counting works on "words": runs of the characters any counted text is made
// of (ASCII digits and the Chinese characters of the class names). Every
// other character is a separator that no deletion removes and no match
// crosses, so each word counts on its own, and a word that comes back (a
// composed input repeats the same few tokens) is worked out once and weighed
// by how often it occurs. A word of digits only holds no class name; in the
// number section it counts its digit pairs.

constexpr const char* kWordChars = "鼠牛虎兔龙蛇马羊猴鸡狗猪金木水火土尾红绿蓝单双大小合头段余";

struct Alphabet {
  // Index (1-based) of each two-byte word character by its code, 0 for others.
  std::vector<std::uint8_t> index = std::vector<std::uint8_t>(65536, 0);
  int size = 0;
};

const Alphabet& alphabet() {
  static const Alphabet a = [] {
    Alphabet a;
    const std::string chars = text::gbk(kWordChars);
    for (std::size_t i = 0; i + 1 < chars.size(); i += 2) {
      const auto code = static_cast<unsigned char>(chars[i]) << 8 | static_cast<unsigned char>(chars[i + 1]);
      a.index[code] = static_cast<std::uint8_t>(++a.size);
    }
    return a;
  }();
  return a;
}

using CharMask = std::uint64_t;

// Bits of the word characters in a text.
CharMask maskOf(std::string_view s) {
  const auto& a = alphabet();
  CharMask m = 0;
  for (std::size_t i = 0; i + 1 < s.size();) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (!text::isLeadByte(b0)) {
      ++i;
      continue;
    }
    if (const int k = a.index[b0 << 8 | static_cast<unsigned char>(s[i + 1])]) m |= CharMask{1} << k;
    i += 2;
  }
  return m;
}

struct Word {
  long long times = 0;
  CharMask mask = 0;
};

struct Tally {
  std::unordered_map<std::string_view, Word> words;  // words holding a Chinese word character
  std::array<long long, 50> digitPairs{};            // numbers counted in digit-only words
};

// Splits `s` into words. Digit pairs of digit-only words are counted when `pairs`.
// Adds the two-digit numbers in `w` (positions marked in `skip` hold no digit),
// weighed by `times`. Each number is searched on its own, left to right
// without overlap: "2018001" holds 01 twice and 20 and 18 once; "111" holds 11
// once (a run of r equal digits holds floor(r / 2) of them).
void countDigitPairs(std::string_view w, const char* skip, long long times, std::array<long long, 50>& counts) {
  auto digit = [&](std::size_t i) { return (!skip || !skip[i]) && w[i] >= '0' && w[i] <= '9'; };
  std::size_t run = 0;  // length of the run of equal digits ending at i
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!digit(i)) {
      run = 0;
      continue;
    }
    if (run > 0 && w[i] == w[i - 1]) {
      ++run;
      // Every second digit of a run completes one more non-overlapping pair.
      if (run % 2 == 0 && w[i] >= '1' && w[i] <= '4') counts[(w[i] - '0') * 11] += times;
      continue;
    }
    if (run > 0) {
      const int num = (w[i - 1] - '0') * 10 + (w[i] - '0');
      if (num >= 1 && num <= model::kNumbers) counts[num] += times;
    }
    run = 1;
  }
}

Tally tally(const std::string& s, bool pairs) {
  const auto& a = alphabet();
  Tally t;
  const std::size_t n = s.size();
  const char* d = s.data();
  std::size_t i = 0;
  while (i < n) {
    // Skip separators.
    const auto b0 = static_cast<unsigned char>(d[i]);
    if (!text::isLeadByte(b0)) {
      if (b0 < '0' || b0 > '9') {
        ++i;
        continue;
      }
    } else if (i + 1 >= n || !a.index[b0 << 8 | static_cast<unsigned char>(d[i + 1])]) {
      i += (i + 1 < n) ? 2 : 1;
      continue;
    }
    const std::size_t start = i;
    CharMask mask = 0;
    while (i < n) {
      const auto c = static_cast<unsigned char>(d[i]);
      if (!text::isLeadByte(c)) {
        if (c < '0' || c > '9') break;
        ++i;
      } else {
        if (i + 1 >= n) break;
        const int k = a.index[c << 8 | static_cast<unsigned char>(d[i + 1])];
        if (!k) break;
        mask |= CharMask{1} << k;
        i += 2;
      }
    }
    if (mask) {
      Word& w = t.words[std::string_view(d + start, i - start)];
      ++w.times;
      w.mask = mask;
    } else if (pairs) {
      countDigitPairs(std::string_view(d + start, i - start), nullptr, 1, t.digitPairs);
    }
  }
  return t;
}

// --- Number section -------------------------------------------------------

struct ExpansionIndex {
  // Tokens by their first character (its byte, or its two bytes as one code),
  // each with its step in the expansion order: steps[start[c] .. start[c + 1]).
  std::vector<std::uint32_t> start = std::vector<std::uint32_t>(65537, 0);
  std::vector<int> steps;
};

std::size_t firstCharCode(std::string_view t, std::size_t p) {
  const auto b0 = static_cast<unsigned char>(t[p]);
  return text::isLeadByte(b0) && p + 1 < t.size() ? (b0 << 8 | static_cast<unsigned char>(t[p + 1])) : b0;
}

const ExpansionIndex& expansionIndex() {
  static const ExpansionIndex idx = [] {
    ExpansionIndex x;
    const auto& ex = expansions();
    for (const auto& e : ex) ++x.start[firstCharCode(e.token, 0) + 1];
    for (std::size_t c = 1; c < x.start.size(); ++c) x.start[c] += x.start[c - 1];
    x.steps.resize(ex.size());
    std::vector<std::uint32_t> next(x.start.begin(), x.start.end() - 1);
    for (int s = 0; s < static_cast<int>(ex.size()); ++s) x.steps[next[firstCharCode(ex[s].token, 0)]++] = s;
    return x;
  }();
  return idx;
}

// Working lists of the counter, reused from word to word within one count.
struct Scratch {
  std::vector<std::uint32_t> perStep, positions;
  std::vector<char> replaced;
  std::vector<std::uint8_t> symbols, segment;
  std::vector<long long> once;
};

// Calls f(step, position) for every place where a token of the expansion table
// starts in `w`, stepping over the word character by character.
template <typename F>
void forEachToken(std::string_view w, F f) {
  const auto& ex = expansions();
  const auto& idx = expansionIndex();
  const std::size_t n = w.size();
  for (std::size_t p = 0; p < n; p += (text::isLeadByte(w[p]) && p + 1 < n) ? 2 : 1) {
    const std::size_t c = firstCharCode(w, p);
    for (std::uint32_t k = idx.start[c]; k < idx.start[c + 1]; ++k) {
      const std::string& t = ex[idx.steps[k]].token;
      // Tokens are a few bytes long: a plain loop beats a call of memcmp.
      if (p + t.size() > n) continue;
      const char* a = w.data() + p;
      std::size_t j = 0;
      while (j < t.size() && a[j] == t[j]) ++j;
      if (j == t.size()) f(idx.steps[k], p);
    }
  }
}

// Adds the numbers of word `w`, weighed by `times`: each token replaced by its
// class (earlier tokens first, never overlapping a replaced one), then the
// two-digit numbers of what is left, read left to right without overlap.
// The places of each token are sorted by step with one counting pass.
void countNumbers(std::string_view w, long long times, std::array<long long, 50>& counts, Scratch& s) {
  const auto& ex = expansions();
  s.perStep.assign(ex.size() + 1, 0);
  forEachToken(w, [&](int step, std::size_t) { ++s.perStep[step + 1]; });
  for (std::size_t k = 1; k < s.perStep.size(); ++k) s.perStep[k] += s.perStep[k - 1];
  s.positions.resize(s.perStep.back());
  std::vector<std::uint32_t> next(s.perStep.begin(), s.perStep.end() - 1);
  forEachToken(w, [&](int step, std::size_t p) { s.positions[next[step]++] = static_cast<std::uint32_t>(p); });
  s.replaced.assign(w.size(), 0);
  for (std::size_t step = 0; step < ex.size(); ++step) {
    const std::size_t len = ex[step].token.size();
    for (std::uint32_t k = s.perStep[step]; k < s.perStep[step + 1]; ++k) {
      const std::size_t p = s.positions[k];
      if (std::any_of(s.replaced.begin() + p, s.replaced.begin() + p + len, [](char c) { return c != 0; })) continue;
      std::fill(s.replaced.begin() + p, s.replaced.begin() + p + len, 1);
      for (int m : ex[step].members) counts[m] += times;
    }
  }
  countDigitPairs(w, s.replaced.data(), times, counts);
}

// --- Class sections -------------------------------------------------------

// Inside a word every character is a symbol: the digits 0..9 are 0..9, the
// word characters 10 and up (by their alphabet index). A section's texts are
// symbol strings; the symbols they use are the section's own.
using Symbols = std::vector<std::uint8_t>;
using SymbolMask = std::uint64_t;

void toSymbols(std::string_view w, Symbols& out) {
  const auto& a = alphabet();
  out.clear();
  for (std::size_t i = 0; i < w.size();) {
    const auto c = static_cast<unsigned char>(w[i]);
    if (c >= '0' && c <= '9') {
      out.push_back(static_cast<std::uint8_t>(c - '0'));
      ++i;
    } else {
      out.push_back(static_cast<std::uint8_t>(9 + a.index[c << 8 | static_cast<unsigned char>(w[i + 1])]));
      i += 2;
    }
  }
}

struct SymbolText {
  Symbols symbols;
  SymbolMask mask = 0;
};

SymbolText symbolText(const std::string& gbkText) {
  SymbolText t;
  toSymbols(gbkText, t.symbols);
  for (auto s : t.symbols) t.mask |= SymbolMask{1} << s;
  return t;
}

struct SectionPlan {
  const ClassSection* section;
  CharMask mask;        // word characters of its deleted and counted texts
  SymbolMask symbols;   // every symbol of those texts: the others separate
  std::vector<SymbolText> deleted, countedThenDeleted, names;
  std::vector<int> early;  // per name: its place in countedThenDeleted, or -1
};

const std::vector<SectionPlan>& sectionPlans() {
  static const std::vector<SectionPlan> plans = [] {
    std::vector<SectionPlan> v;
    for (const auto& s : classSections()) {
      SectionPlan p{&s, 0, 0, {}, {}, {}, {}};
      for (const auto* list : {&s.deleted, &s.countedThenDeleted, &s.names})
        for (const auto& t : *list) p.mask |= maskOf(t);
      for (const auto& t : s.deleted) p.deleted.push_back(symbolText(t));
      for (const auto& t : s.countedThenDeleted) p.countedThenDeleted.push_back(symbolText(t));
      for (const auto& t : s.names) {
        p.names.push_back(symbolText(t));
        const auto it = std::find(s.countedThenDeleted.begin(), s.countedThenDeleted.end(), t);
        p.early.push_back(it == s.countedThenDeleted.end() ? -1 : static_cast<int>(it - s.countedThenDeleted.begin()));
      }
      for (const auto* list : {&p.deleted, &p.countedThenDeleted, &p.names})
        for (const auto& t : *list) p.symbols |= t.mask;
      v.push_back(std::move(p));
    }
    return v;
  }();
  return plans;
}

bool startsAt(const Symbols& s, std::size_t i, const Symbols& t) {
  return i + t.size() <= s.size() && std::equal(t.begin(), t.end(), s.begin() + static_cast<std::ptrdiff_t>(i));
}

// Deletes every occurrence of t, found left to right without overlap.
void deleteAll(Symbols& s, const Symbols& t) {
  std::size_t r = 0, w = 0;
  while (r < s.size()) {
    if (s[r] == t[0] && startsAt(s, r, t)) {
      r += t.size();
    } else {
      s[w++] = s[r++];
    }
  }
  s.resize(w);
}

long long countOf(const Symbols& s, const Symbols& t) {
  long long c = 0;
  for (std::size_t r = 0; r + t.size() <= s.size();) {
    if (s[r] == t[0] && startsAt(s, r, t)) {
      ++c;
      r += t.size();
    } else {
      ++r;
    }
  }
  return c;
}

// Counts of a section's names in one stretch of its own symbols, its
// deletions done first.
void countSegment(const SectionPlan& plan, Symbols& seg, SymbolMask present, long long times,
                  std::vector<long long>& counts) {
  for (const auto& d : plan.deleted)
    if (!(d.mask & ~present)) deleteAll(seg, d.symbols);
  long long early[16] = {};
  for (std::size_t k = 0; k < plan.countedThenDeleted.size(); ++k) {
    const auto& x = plan.countedThenDeleted[k];
    if (x.mask & ~present) continue;
    early[k] = countOf(seg, x.symbols);
    deleteAll(seg, x.symbols);
  }
  for (std::size_t k = 0; k < plan.names.size(); ++k) {
    const auto& name = plan.names[k];
    const long long c = plan.early[k] >= 0 ? early[plan.early[k]]
                        : (name.mask & ~present) ? 0
                                                 : countOf(seg, name.symbols);
    counts[k] += c * times;
  }
}

// Stretches of a section already counted, by their bytes: a text repeats the
// same few stretches (tokens, draw lines, one long word made of repeats).
struct SegmentMemo {
  std::unordered_map<std::string_view, std::uint32_t> at;  // -> first of its counts in `counts`
  std::vector<long long> counts;
};

constexpr std::size_t kMemoBytes = 48;

// Counts of a section's names in one word (its bytes `w`, its symbols `all`).
// Symbols the section never uses separate it: nothing is deleted or counted
// across them, so each stretch between them counts on its own.
void countSection(const SectionPlan& plan, std::string_view w, const Symbols& all, long long times,
                  std::vector<long long>& counts, Scratch& s, SegmentMemo& memo) {
  std::size_t byte = 0;
  for (std::size_t i = 0; i < all.size();) {
    if (!((plan.symbols >> all[i]) & 1)) {
      byte += all[i] < 10 ? 1 : 2;
      ++i;
      continue;
    }
    const std::size_t from = i, fromByte = byte;
    SymbolMask present = 0;
    for (; i < all.size() && ((plan.symbols >> all[i]) & 1); ++i) {
      present |= SymbolMask{1} << all[i];
      byte += all[i] < 10 ? 1 : 2;
    }
    // Deletions only take symbols away: a name none of whose symbols are all
    // present cannot be counted, whatever is deleted first.
    if (std::none_of(plan.names.begin(), plan.names.end(),
                     [present](const SymbolText& n) { return !(n.mask & ~present); }))
      continue;
    const std::string_view bytes = w.substr(fromByte, byte - fromByte);
    const std::size_t k = plan.names.size();
    if (bytes.size() <= kMemoBytes) {
      if (const auto it = memo.at.find(bytes); it != memo.at.end()) {
        for (std::size_t j = 0; j < k; ++j) counts[j] += memo.counts[it->second + j] * times;
        continue;
      }
    }
    s.segment.assign(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(i));
    s.once.assign(k, 0);
    countSegment(plan, s.segment, present, 1, s.once);
    for (std::size_t j = 0; j < k; ++j) counts[j] += s.once[j] * times;
    if (bytes.size() <= kMemoBytes) {
      memo.at.emplace(bytes, static_cast<std::uint32_t>(memo.counts.size()));
      memo.counts.insert(memo.counts.end(), s.once.begin(), s.once.end());
    }
  }
}

// --- Report ---------------------------------------------------------------

struct Literals {
  std::string numberHeading = text::gbk("【综合统计】(总次数:");
  std::string headOpen = text::gbk("\r\n【");
  std::string headMid = text::gbk("】(总次数:");
  std::string headEnd = text::gbk("次)\r\n");
  std::string zeroMark = text::gbk("〖００次〗");
  std::string tailOpen = text::gbk(" (共");
  std::string tailEnd = text::gbk("码)\r\n");
  std::string markOpen = text::gbk("〖");
  std::string markZero = text::gbk("０");
  std::string markEnd = text::gbk("次〗");
};

const Literals& literals() {
  static const Literals l;
  return l;
}

// Members grouped by count, ascending: (count, indices in member order).
template <typename Counts>
std::map<long long, std::vector<std::size_t>> groups(const Counts& counts, std::size_t from, std::size_t to) {
  std::map<long long, std::vector<std::size_t>> g;
  for (std::size_t k = from; k < to; ++k) g[counts[k]].push_back(k);
  return g;
}

std::string numberSection(const std::array<long long, 50>& counts) {
  const auto& L = literals();
  long long total = 0;
  for (int n = 1; n <= model::kNumbers; ++n) total += counts[n];
  std::string out = L.numberHeading + text::fullWidthNumber(total) + L.headEnd;
  for (const auto& [c, members] : groups(counts, 1, model::kNumbers + 1)) {
    out += c == 0 ? L.zeroMark : groupMark(c);
    for (auto n : members) {
      out += text::twoDigits(static_cast<int>(n));
      out += ' ';
    }
    out += L.tailOpen + text::fullWidthNumber(static_cast<long long>(members.size())) + L.tailEnd;
  }
  return out;
}

std::string classSectionText(const ClassSection& sec, const std::vector<long long>& counts) {
  const auto& L = literals();
  long long total = 0;
  for (auto c : counts) total += c;
  if (total == 0) return {};
  std::string out = L.headOpen + sec.title + L.headMid + text::fullWidthNumber(total) + L.headEnd;
  for (const auto& [c, names] : groups(counts, 0, counts.size())) {
    out += c == 0 ? L.zeroMark : groupMark(c);
    for (auto k : names) {
      out += sec.names[k];
      out += ' ';
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

std::string groupMark(long long count) {
  const auto& L = literals();
  return L.markOpen + (count < 10 ? L.markZero : std::string()) + text::fullWidthNumber(count) + L.markEnd;
}

std::string statisticsReport(std::string_view gbkInput, bool filter) {
  const std::string_view input = text::cutAtZero(gbkInput);
  std::string work;
  work.reserve(input.size() + 4);
  work.append(input);
  work += "\r\n\r\n";
  if (filter) work = filterBrackets(std::move(work));
  simplifyInPlace(work);
  // The number section and some class sections count on the text with its
  // full-width forms made ASCII; most texts hold none and share one text.
  const bool widened = hasFullWidthForms(work);
  std::string wideOwn;
  if (widened) {
    wideOwn = work;
    fullWidthToAsciiInPlace(wideOwn);
  }
  const std::string& wide = widened ? wideOwn : work;

  const Tally wideTally = tally(wide, true);
  std::unique_ptr<Tally> narrowOwn;
  if (widened) narrowOwn = std::make_unique<Tally>(tally(work, false));
  const Tally& narrowTally = widened ? *narrowOwn : wideTally;

  Scratch scratch;
  std::array<long long, 50> numbers = wideTally.digitPairs;
  for (const auto& [w, info] : wideTally.words) countNumbers(w, info.times, numbers, scratch);
  std::string report = numberSection(numbers);

  // Each word is read into symbols once, then counted by every section that
  // uses one of its characters (the full-width sections on the widened text).
  const auto& plans = sectionPlans();
  std::vector<std::vector<long long>> counts(plans.size());
  std::vector<SegmentMemo> memos(plans.size());
  for (std::size_t k = 0; k < plans.size(); ++k) counts[k].assign(plans[k].section->names.size(), 0);
  auto countWords = [&](const Tally& t, auto takes) {
    for (const auto& [w, info] : t.words) {
      bool symbolsRead = false;
      for (std::size_t k = 0; k < plans.size(); ++k) {
        if (!takes(*plans[k].section) || !(info.mask & plans[k].mask)) continue;
        if (!symbolsRead) toSymbols(w, scratch.symbols);
        symbolsRead = true;
        countSection(plans[k], w, scratch.symbols, info.times, counts[k], scratch, memos[k]);
      }
    }
  };
  if (widened) {
    countWords(wideTally, [](const ClassSection& c) { return c.fullWidth; });
    countWords(narrowTally, [](const ClassSection& c) { return !c.fullWidth; });
  } else {
    countWords(wideTally, [](const ClassSection&) { return true; });
  }
  for (std::size_t k = 0; k < plans.size(); ++k) report += classSectionText(*plans[k].section, counts[k]);
  return report;
}

}  // namespace corvanta::stats
