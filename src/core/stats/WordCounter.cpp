#include "stats/WordCounter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/NumberModel.h"
#include "stats/TextForms.h"
#include "stats/Vocabulary.h"
#include "stats/WordAlphabet.h"
#include "stats/WordTable.h"
#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

// Counting works on "words": runs of the characters any counted text is made
// of (ASCII digits and the word characters of WordAlphabet.h). Every
// other character is a separator that no deletion removes and no match
// crosses, so each word counts on its own, and a word that comes back (a
// composed input repeats the same few tokens) is worked out once per fill of
// the word table and weighed by how often it occurs. A word of digits only holds no class name; in the
// number section it counts its digit pairs.

struct Alphabet {
  // Index (1-based) of each two-byte word character by its code, 0 for others.
  std::vector<std::uint8_t> index = std::vector<std::uint8_t>(65536, 0);
};

const Alphabet& alphabet() {
  static const Alphabet a = [] {
    Alphabet a;
    const auto& chars = wordAlphabet();
    for (int k = 0; k < chars.size(); ++k) a.index[chars.codes[k]] = static_cast<std::uint8_t>(k + 1);
    return a;
  }();
  return a;
}

using CharMask = std::uint64_t;  // bit k: the word character of index k
static_assert(kMaxWordChars < 64, "word characters fit in a CharMask");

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

// Adds the two-digit numbers in `w` (positions marked in `skip` hold no digit),
// weighed by `times`. Each number is searched on its own, left to right
// without overlap: "2018001" holds 01 twice and 20 and 18 once; "111" holds 11
// once (a run of r equal digits holds floor(r / 2) of them).
template <typename Counts>
void countDigitPairs(std::string_view w, const char* skip, long long times, Counts& counts) {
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

// Splits `s` into words and hands each word holding a Chinese word character
// to `f(word, times, mask)` (see WordTable). Digit pairs of digit-only words
// are added to `digitPairs` when it is given.
template <typename F>
void forEachWord(const std::string& s, std::vector<long long>* digitPairs, F&& f) {
  const auto& a = alphabet();
  const std::size_t n = s.size();
  const char* d = s.data();
  WordTable<char, CharMask> table(n);
  auto handOn = [&](std::uint32_t at, std::uint32_t len, std::uint32_t times, CharMask mask) {
    f(std::string_view(d + at, len), static_cast<long long>(times), mask);
  };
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
      table.add(d, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start), mask, handOn);
    } else if (digitPairs) {
      countDigitPairs(std::string_view(d + start, i - start), nullptr, 1, *digitPairs);
    }
  }
  table.flush(handOn);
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
  std::vector<std::uint32_t> perStep, next, positions;
  std::vector<char> replaced;
  std::vector<std::uint8_t> symbols, segment;
  std::vector<long long> once;
};

// Calls f(step, position) for every place where a token of the expansion table
// starts in `w`, stepping over the word character by character, until f
// returns false.
template <typename F>
void forEachToken(std::string_view w, F f) {
  const auto& ex = expansions();
  const auto& idx = expansionIndex();
  const std::size_t n = w.size();
  for (std::size_t p = 0; p < n; p += (text::isLeadByte(w[p]) && p + 1 < n) ? 2 : 1) {
    // A token that starts with a digit has its first Chinese character one or
    // two bytes on (words hold only digits and Chinese word characters).
    if (!text::isLeadByte(w[p]) && (p + 1 >= n || !text::isLeadByte(w[p + 1])) &&
        (p + 2 >= n || !text::isLeadByte(w[p + 2])))
      continue;
    const std::size_t c = firstCharCode(w, p);
    for (std::uint32_t k = idx.start[c]; k < idx.start[c + 1]; ++k) {
      const std::string& t = ex[idx.steps[k]].token;
      // Tokens are a few bytes long: a plain loop beats a call of memcmp.
      if (p + t.size() > n) continue;
      const char* a = w.data() + p;
      std::size_t j = 0;
      while (j < t.size() && a[j] == t[j]) ++j;
      if (j == t.size() && !f(idx.steps[k], p)) return;
    }
  }
}

// Adds the tokens replaced in word `w` and the two-digit numbers of what is
// left, weighed by `times`: each token replaced (earlier tokens first, never
// overlapping a replaced one), then the numbers read left to right without
// overlap.
// The places of the tokens are put in order of step, then position: by a
// plain sort for the few of a short word, by one counting pass for many (a
// giant word's places are kept as 4 bytes each).
void countNumbers(std::string_view w, long long times, std::vector<long long>& counts, Scratch& s) {
  const auto& ex = expansions();
  constexpr std::size_t kFew = 64;
  std::array<std::uint64_t, kFew> few;  // step << 32 | position
  std::size_t found = 0;
  // The first pass stops at one place more than a short word can hold.
  forEachToken(w, [&](int step, std::size_t p) {
    if (found < kFew) few[found] = static_cast<std::uint64_t>(step) << 32 | static_cast<std::uint32_t>(p);
    return ++found <= kFew;
  });
  if (found == 0) {
    countDigitPairs(w, nullptr, times, counts);
    return;
  }
  s.replaced.assign(w.size(), 0);
  auto replace = [&](std::size_t step, std::size_t p) {
    const std::size_t len = ex[step].token.size();
    if (std::any_of(s.replaced.begin() + p, s.replaced.begin() + p + len, [](char c) { return c != 0; })) return;
    std::fill(s.replaced.begin() + p, s.replaced.begin() + p + len, 1);
    counts[kTokenCounters + step] += times;
  };
  if (found <= kFew) {
    std::sort(few.begin(), few.begin() + found);
    for (std::size_t k = 0; k < found; ++k) replace(few[k] >> 32, few[k] & 0xFFFFFFFFu);
  } else {
    s.perStep.assign(ex.size() + 1, 0);
    forEachToken(w, [&](int step, std::size_t) {
      ++s.perStep[step + 1];
      return true;
    });
    for (std::size_t k = 1; k < s.perStep.size(); ++k) s.perStep[k] += s.perStep[k - 1];
    s.positions.resize(s.perStep.back());
    s.next.assign(s.perStep.begin(), s.perStep.end() - 1);
    forEachToken(w, [&](int step, std::size_t p) {
      s.positions[s.next[step]++] = static_cast<std::uint32_t>(p);
      return true;
    });
    for (std::size_t step = 0; step < ex.size(); ++step)
      for (std::uint32_t k = s.perStep[step]; k < s.perStep[step + 1]; ++k) replace(step, s.positions[k]);
  }
  countDigitPairs(w, s.replaced.data(), times, counts);
}

// --- Class sections -------------------------------------------------------

// Inside a word every character is a symbol: the digits 0..9 are 0..9, the
// word characters 10 and up (by their alphabet index). A section's texts are
// symbol strings; the symbols they use are the section's own.
using Symbols = std::vector<std::uint8_t>;
using SymbolMask = std::uint64_t;
static_assert(9 + kMaxWordChars < 64, "symbols of a word fit in a SymbolMask");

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

constexpr std::size_t kSetTexts = 16;

// Texts counted together in one pass over a stretch: the texts with first
// symbol c are order[start[c] .. start[c + 1]), each with where its counts go.
struct TextSet {
  std::vector<const Symbols*> texts;
  std::vector<std::uint8_t> slot;  // per text: its place in the counts
  std::array<std::uint8_t, 65> start{};
  std::vector<std::uint8_t> order;

  void add(const Symbols* t, std::size_t countSlot) {
    assert(texts.size() < kSetTexts && countSlot < kSetTexts);
    texts.push_back(t);
    slot.push_back(static_cast<std::uint8_t>(countSlot));
  }
  void index() {
    order.clear();
    for (std::size_t c = 0; c < 64; ++c) {
      start[c] = static_cast<std::uint8_t>(order.size());
      for (std::size_t k = 0; k < texts.size(); ++k)
        if ((*texts[k])[0] == c) order.push_back(static_cast<std::uint8_t>(k));
    }
    start[64] = static_cast<std::uint8_t>(order.size());
  }
};

struct SectionPlan {
  const ClassSection* section;
  CharMask mask;       // word characters of its deleted and counted texts
  SymbolMask symbols;  // every symbol of those texts: the others separate
  std::vector<SymbolText> deleted, countedThenDeleted, names;
  std::vector<int> early;  // per name: its place in countedThenDeleted, or -1
  TextSet earlySet;        // countedThenDeleted, counted together
  TextSet nameSet;         // the names not in countedThenDeleted, counted together
};

const std::vector<SectionPlan>& sectionPlans() {
  static const std::vector<SectionPlan> plans = [] {
    std::vector<SectionPlan> v;
    v.reserve(classSections().size());
    for (const auto& s : classSections()) {
      SectionPlan p{&s, 0, 0, {}, {}, {}, {}, {}, {}};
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
      // The sets point into the plan's own lists: made once it has its place.
      SectionPlan& q = v.back();
      for (std::size_t k = 0; k < q.countedThenDeleted.size(); ++k) q.earlySet.add(&q.countedThenDeleted[k].symbols, k);
      for (std::size_t k = 0; k < q.names.size(); ++k)
        if (q.early[k] < 0) q.nameSet.add(&q.names[k].symbols, k);
      q.earlySet.index();
      q.nameSet.index();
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
  // Nothing moves before the first occurrence.
  std::size_t r = 0;
  while (r < s.size() && !(s[r] == t[0] && startsAt(s, r, t))) ++r;
  std::size_t w = r;
  while (r < s.size()) {
    if (s[r] == t[0] && startsAt(s, r, t)) {
      r += t.size();
    } else {
      s[w++] = s[r++];
    }
  }
  s.resize(w);
}

// Adds to counts[slot] how often each text of `set` occurs in `s`, every text
// found left to right without overlapping itself (as a search for that text
// alone finds them), in one pass over `s` for all of them.
void countAll(const Symbols& s, const TextSet& set, long long* counts) {
  std::array<std::size_t, kSetTexts> free{};  // per text: the first place it may start again
  const std::size_t n = s.size();
  for (std::size_t r = 0; r < n; ++r) {
    const std::uint8_t c = s[r];
    for (std::uint8_t j = set.start[c]; j < set.start[c + 1]; ++j) {
      const std::uint8_t k = set.order[j];
      const Symbols& t = *set.texts[k];
      // Most places fail on the text's last symbol: it is checked first.
      if (r >= free[k] && r + t.size() <= n && s[r + t.size() - 1] == t.back() &&
          std::equal(t.begin(), t.end() - 1, s.begin() + static_cast<std::ptrdiff_t>(r))) {
        ++counts[set.slot[k]];
        free[k] = r + t.size();
      }
    }
  }
}

// Deletes every occurrence of t, found left to right without overlap; tells
// whether it found one.
bool deletedAny(Symbols& s, const Symbols& t) {
  const std::size_t before = s.size();
  deleteAll(s, t);
  return s.size() != before;
}

// Counts of a section's names in one stretch of its own symbols, its
// deletions done first.
void countSegment(const SectionPlan& plan, Symbols& seg, SymbolMask present, long long times,
                  std::vector<long long>& counts) {
  for (const auto& d : plan.deleted)
    if (!(d.mask & ~present)) deleteAll(seg, d.symbols);
  // All of them are counted before any is deleted: deleting "11合" from
  // "1311合" makes a "13合" that was not there.
  long long early[16] = {};
  if (!plan.countedThenDeleted.empty()) countAll(seg, plan.earlySet, early);
  // A text not found before anything was deleted is not there to delete.
  bool changed = false;
  for (std::size_t k = 0; k < plan.countedThenDeleted.size(); ++k) {
    const auto& x = plan.countedThenDeleted[k];
    if ((changed || early[k] > 0) && !(x.mask & ~present)) changed = deletedAny(seg, x.symbols) || changed;
  }
  long long late[kSetTexts] = {};
  countAll(seg, plan.nameSet, late);
  for (std::size_t k = 0; k < plan.names.size(); ++k)
    counts[k] += (plan.early[k] >= 0 ? early[plan.early[k]] : late[k]) * times;
}

// Stretches of a section counted lately, by their bytes: a text repeats the
// same few stretches (tokens, draw lines, one long word made of repeats). A
// table of a fixed number of places, each holding the last stretch whose bytes
// hash to it and its counts (a stretch of at most kMemoBytes bytes holds each
// name fewer than 256 times).
constexpr std::size_t kMemoBytes = 48;

class SegmentMemo {
 public:
  // The counts of `bytes` if they are here, or null.
  const std::uint8_t* find(std::string_view bytes, std::size_t names) {
    if (places_.empty()) return nullptr;
    const Place& p = places_[placeOf(bytes)];
    if (p.len != bytes.size() || !p.at || std::memcmp(p.at, bytes.data(), bytes.size()) != 0) return nullptr;
    return &counts_[(&p - places_.data()) * names];
  }
  void put(std::string_view bytes, const std::vector<long long>& once) {
    if (places_.empty()) {
      places_.assign(kPlaces, Place{});
      counts_.assign(kPlaces * once.size(), 0);
    }
    const std::size_t i = placeOf(bytes);
    places_[i] = {bytes.data(), static_cast<std::uint32_t>(bytes.size())};
    for (std::size_t j = 0; j < once.size(); ++j) counts_[i * once.size() + j] = static_cast<std::uint8_t>(once[j]);
  }

 private:
  static constexpr std::size_t kPlaces = 512;
  struct Place {
    const char* at = nullptr;
    std::uint32_t len = 0;
  };
  static std::size_t placeOf(std::string_view b) {
    std::uint64_t h = b.size() * 0x9E3779B97F4A7C15ULL;
    for (unsigned char c : b) h = (h ^ c) * 0x100000001B3ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return static_cast<std::size_t>(h >> 40) & (kPlaces - 1);
  }
  std::vector<Place> places_;
  std::vector<std::uint8_t> counts_;
};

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
      if (const std::uint8_t* known = memo.find(bytes, k)) {
        for (std::size_t j = 0; j < k; ++j) counts[j] += known[j] * times;
        continue;
      }
    }
    s.segment.assign(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(i));
    s.once.assign(k, 0);
    countSegment(plan, s.segment, present, 1, s.once);
    for (std::size_t j = 0; j < k; ++j) counts[j] += s.once[j] * times;
    if (bytes.size() <= kMemoBytes) memo.put(bytes, s.once);
  }
}

// Counts words for the sections `wanted`: the number section, and with
// `widened` the sections that count on full-width digits made ASCII, on a
// word's widened form (wideText); without it every section on the word as it
// is. A word's bytes must stay where they are until the count is done (the
// memos keep them).
class WordCountRun {
 public:
  WordCountRun(SectionSet wanted, bool widened, WordCounts& out)
      : wanted_(wanted), widened_(widened), out_(out), plans_(sectionPlans()), memos_(plans_.size()) {
    out.sections.assign(plans_.size(), {});
    for (std::size_t k = 0; k < plans_.size(); ++k) out.sections[k].assign(plans_[k].section->names.size(), 0);
    out.numbers.assign(kTokenCounters + expansions().size(), 0);
  }
  // A word holding a word character (`mask`, never 0).
  void count(std::string_view w, long long times, CharMask mask, bool wideText) {
    if (wideText && wanted_.hasNumbers()) countNumbers(w, times, out_.numbers, scratch_);
    bool symbolsRead = false;
    for (std::size_t k = 0; k < plans_.size(); ++k) {
      if (!wanted_.hasSection(k)) continue;
      if ((widened_ && plans_[k].section->fullWidth != wideText) || !(mask & plans_[k].mask)) continue;
      if (!symbolsRead) toSymbols(w, scratch_.symbols);
      symbolsRead = true;
      countSection(plans_[k], w, scratch_.symbols, times, out_.sections[k], scratch_, memos_[k]);
    }
  }

 private:
  SectionSet wanted_;
  bool widened_;
  WordCounts& out_;
  const std::vector<SectionPlan>& plans_;
  std::vector<SegmentMemo> memos_;
  Scratch scratch_;
};

bool isWideDigit(std::string_view w, std::size_t i) {
  return static_cast<unsigned char>(w[i]) == 0xA3 && static_cast<unsigned char>(w[i + 1]) >= 0xB0 &&
         static_cast<unsigned char>(w[i + 1]) <= 0xB9;
}

}  // namespace

void countByWords(const std::string& work, SectionSet wanted, WordCounts& out) {
  const bool numbersWanted = wanted.hasNumbers();
  // The number section and some class sections count on the text with its
  // full-width forms made ASCII; most texts hold none and share one text.
  const bool widened = hasFullWidthForms(work);
  std::string wideOwn;
  if (widened) {
    wideOwn = work;
    fullWidthToAsciiInPlace(wideOwn);
  }
  const std::string& wide = widened ? wideOwn : work;

  // Each word is read into symbols once, then counted by every section that
  // uses one of its characters (the full-width sections on the widened text).
  WordCountRun run(wanted, widened, out);
  forEachWord(wide, numbersWanted ? &out.numbers : nullptr,
              [&](std::string_view w, long long times, CharMask mask) { run.count(w, times, mask, true); });
  if (widened) {
    forEachWord(work, nullptr,
                [&](std::string_view w, long long times, CharMask mask) { run.count(w, times, mask, false); });
  }
}

void countWords(const std::string& text, const std::vector<WeighedWord>& words, SectionSet wanted, WordCounts& out) {
  // Each word as the widened text holds it (full-width digits made ASCII: never
  // longer), all in one buffer that stays put, for the number section and the
  // full-width sections; as it is, split at its full-width digits, for the others.
  std::string wide;
  wide.reserve(text.size());
  std::vector<std::uint32_t> wideAt;
  wideAt.reserve(words.size() + 1);
  for (const auto& w : words) {
    wideAt.push_back(static_cast<std::uint32_t>(wide.size()));
    for (std::size_t i = w.at, end = w.at + w.len; i < end;) {
      if (i + 1 < end && isWideDigit(text, i)) {
        wide += static_cast<char>('0' + (static_cast<unsigned char>(text[i + 1]) - 0xB0));
        i += 2;
      } else if (text::isLeadByte(text[i]) && i + 1 < end) {
        wide.append(text, i, 2);
        i += 2;
      } else {
        wide += text[i++];
      }
    }
  }
  wideAt.push_back(static_cast<std::uint32_t>(wide.size()));
  WordCountRun run(wanted, true, out);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = std::string_view(wide).substr(wideAt[i], wideAt[i + 1] - wideAt[i]);
    if (const CharMask mask = maskOf(w)) run.count(w, words[i].times, mask, true);
    else if (wanted.hasNumbers()) countDigitPairs(w, nullptr, words[i].times, out.numbers);
  }
  for (const auto& word : words) {
    const std::string_view w = std::string_view(text).substr(word.at, word.len);
    std::size_t from = 0;
    for (std::size_t i = 0; i <= w.size();) {
      const bool end = i == w.size();
      if (end || (i + 1 < w.size() && isWideDigit(w, i))) {
        const std::string_view piece = w.substr(from, i - from);
        if (const CharMask mask = maskOf(piece)) run.count(piece, word.times, mask, false);
        if (end) break;
        i += 2;
        from = i;
        continue;
      }
      i += text::isLeadByte(w[i]) && i + 1 < w.size() ? 2 : 1;
    }
  }
}

}  // namespace corvanta::stats
