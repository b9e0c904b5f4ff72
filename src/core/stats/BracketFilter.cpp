#include "stats/BracketFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

// How the filter gets the step-by-step result in one left-to-right pass.
//
// Cut the text after every closing bracket: each piece ("cell") ends with its
// closing bracket, except the tail after the last one. A span starts at an
// opening bracket and ends at the first closing bracket after it, so every
// occurrence of a span is the end of one cell, from one of its opening
// brackets. Deleting it joins what is left of the cell to the next cell.
//
// The step-by-step filter always takes its span from the first cell that holds
// an opening bracket (the "front"); cells before it never change again. So the
// text is read cell by cell, and the cell being read is checked against the
// spans taken so far, at the moment it would meet them:
//
// - Every span ever taken is kept in a table with the steps at which it was
//   taken (the same text can be taken again after joins make it anew).
// - The current cell is what is left of earlier cells that were cut ("W", a
//   stack: it only grows or shrinks at its right end) followed by the cell just
//   read. A cut of an earlier cell at step t joined W's part to the cells after
//   it at step t; an opening bracket in that part can only be matched by a span
//   taken after t (its "birth"). Births fall from left to right.
// - If some opening bracket of the current cell starts one of the spans, at a
//   step after its birth, the earliest such step is where the cell is cut; what
//   is left before the cut stays in W, waiting for the next cell.
// - Otherwise the current cell is the front: its text from its first opening
//   bracket is the next span, and what comes before that bracket is final.
//
// No span is taken while W holds anything, so the table is fixed during the
// life of W. An opening bracket in W can only start a span if the text from
// every later bracket of W does too, so W's brackets are tried from the right
// and the search stops at the first one whose text is no tail of any span;
// so are the cell's own brackets, from its last one. Texts are compared by two
// polynomial hashes (modulo 2^61-1 and 2^64).

constexpr std::uint64_t kMod = (std::uint64_t{1} << 61) - 1;

std::uint64_t mulMod(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 c = static_cast<unsigned __int128>(a) * b;
  std::uint64_t r = static_cast<std::uint64_t>(c >> 61) + static_cast<std::uint64_t>(c & kMod);
  if (r >= kMod) r -= kMod;
  return r;
}
std::uint64_t addMod(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = a + b;
  if (r >= kMod) r -= kMod;
  return r;
}
std::uint64_t subMod(std::uint64_t a, std::uint64_t b) { return a >= b ? a - b : a + kMod - b; }

// Two polynomial hashes: one modulo the prime 2^61-1, one modulo 2^64 (cheap,
// and no structured text makes both collide at once).
constexpr std::array<std::uint64_t, 2> kBase{0x1F3A5C7E9B2D4F61ULL % kMod, 0x0C6BF52634E2A1D7ULL | 1};

// Arithmetic of hash k: modulo 2^61-1 for k = 0, modulo 2^64 for k = 1.
std::uint64_t mulK(int k, std::uint64_t a, std::uint64_t b) { return k == 0 ? mulMod(a, b) : a * b; }

struct Hash {
  std::uint64_t a = 0, b = 0;
  bool operator==(const Hash&) const = default;
};

Hash pushByte(Hash h, unsigned char byte) {
  return {addMod(mulMod(h.a, kBase[0]), byte + 1u), h.b * kBase[1] + byte + 1u};
}

// Powers of the bases for any exponent up to the text's length, from two small
// tables: B^e = low[e mod 4096] * high[e / 4096]. The low table is the same
// for every text and made once (64 KiB: making and faulting it in per count
// was most of the cost of filtering a few lines); the high one grows with the
// text.
class Powers {
 public:
  explicit Powers(std::size_t maxExponent) : low_(lowTable()) {
    for (int k = 0; k < 2; ++k) {
      const std::uint64_t step = mulK(k, low_[k][kLow - 1], kBase[k]);
      high_[k].resize(maxExponent / kLow + 2);
      high_[k][0] = 1;
      for (std::size_t e = 1; e < high_[k].size(); ++e) high_[k][e] = mulK(k, high_[k][e - 1], step);
    }
  }
  std::uint64_t get(int k, std::size_t e) const {
    return e < kLow ? low_[k][e] : mulK(k, low_[k][e % kLow], high_[k][e / kLow]);
  }
  // h(X) * B^e: the hash of X followed by e more bytes, before adding them.
  Hash shift(Hash h, std::size_t e) const { return {mulMod(h.a, get(0, e)), h.b * get(1, e)}; }

 private:
  static constexpr std::size_t kLow = 4096;
  using Low = std::array<std::array<std::uint64_t, kLow>, 2>;
  static const Low& lowTable() {
    static const auto table = [] {
      auto t = std::make_unique<Low>();
      for (int k = 0; k < 2; ++k) {
        (*t)[k][0] = 1;
        for (std::size_t e = 1; e < kLow; ++e) (*t)[k][e] = mulK(k, (*t)[k][e - 1], kBase[k]);
      }
      return t;
    }();
    return *table;
  }
  const Low& low_;
  std::array<std::vector<std::uint64_t>, 2> high_;
};

Hash concat(const Powers& pw, Hash left, Hash right, std::size_t rightLen) {
  const Hash s = pw.shift(left, rightLen);
  return {addMod(s.a, right.a), s.b + right.b};
}
// Hash of the text from position `from` of a text of length `len`, given the
// hash `whole` of the text and `prefix`, the hash of its first `from` bytes.
Hash tailOf(const Powers& pw, Hash whole, Hash prefix, std::size_t len, std::size_t from) {
  const Hash s = pw.shift(prefix, len - from);
  return {subMod(whole.a, s.a), whole.b - s.b};
}

struct Key {
  std::size_t len = 0;
  Hash h;
};

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Makes room for `n` elements: exactly as many when one step needs more than
// half again, else half again as many (not twice: a vector of several MiB).
template <typename V>
void reserveFor(V& v, std::size_t n) {
  if (n > v.capacity()) v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
}

// The spans taken so far, each with the steps at which it was taken. The spans
// lie in the order they were taken; the hash table beside them holds only a
// tag of each key and the span's place (8 bytes a slot), so the part of the
// memory a look-up jumps around in stays small, and a text that repeats its
// spans in order (pasted twice) reads them in order.
class SpanTable {
 public:
  void add(const Key& k, std::uint32_t step) {
    if ((spans_.size() + 1) * 10 > slots_.size() * 7) grow();
    const auto [i, found] = find(k);
    if (!found) {
      slots_[i] = {tagOf(slotHash(k)), static_cast<std::uint32_t>(spans_.size())};
      spans_.push_back({k.h.a, static_cast<std::uint32_t>(k.h.b), static_cast<std::uint32_t>(k.len), step, kNone});
      return;
    }
    // A later step of the same span (joins can make a span again): a node
    // after the span's last one, with a jump pointer further back.
    Span& s = spans_[slots_[i].index];
    const std::uint32_t p = s.last;
    Step node{step, p, kNone, 0, kNone};
    if (p != kNone) steps_[p].next = static_cast<std::uint32_t>(steps_.size());
    if (p != kNone) {
      node.depth = steps_[p].depth + 1;
      const std::uint32_t j1 = steps_[p].jump;
      const std::uint32_t j2 = j1 != kNone ? steps_[j1].jump : kNone;
      node.jump = (j2 != kNone && steps_[p].depth - steps_[j1].depth == steps_[j1].depth - steps_[j2].depth) ? j2 : p;
    }
    s.last = static_cast<std::uint32_t>(steps_.size());
    steps_.push_back(node);
  }
  bool empty() const { return spans_.empty(); }
  // The first step after `after` at which the span with this key was taken.
  // A span taken again and again (a "()" made anew by each level of a nest)
  // has a long list of steps: the search goes back from its last step, along
  // jump pointers, in a number of moves that grows with the logarithm of the
  // list's length.
  std::uint32_t firstAfter(const Key& k, std::uint32_t after) const {
    if (slots_.empty()) return kNone;
    // The closing brackets of a ladder's nests ask for the same span again
    // and again: the last span found is tried first.
    if (lastFound_ == kNone || !spans_[lastFound_].is(k)) {
      const auto [i, found] = find(k);
      if (!found) return kNone;
      lastFound_ = slots_[i].index;
    }
    const Span& s = spans_[lastFound_];
    if (s.first > after) return s.first;
    std::uint32_t v = s.last;
    if (v == kNone || steps_[v].step <= after) return kNone;
    // The searches of a nest's closing brackets ask for later and later
    // steps: from the answer of the last search a few moves forward along the
    // list find the next one.
    if (s.cursor != kNone && s.cursorAfter <= after) {
      std::uint32_t u = s.cursor;
      for (int moves = 0; moves < 8 && u != kNone; ++moves, u = steps_[u].next) {
        if (steps_[u].step > after) {
          s.cursor = u;
          s.cursorAfter = after;
          return steps_[u].step;
        }
      }
    }
    for (;;) {
      const Step& node = steps_[v];
      if (node.prev == kNone || steps_[node.prev].step <= after) {
        s.cursor = v;
        s.cursorAfter = after;
        return node.step;
      }
      v = (node.jump != kNone && steps_[node.jump].step > after) ? node.jump : node.prev;
    }
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t index = kNone;  // kNone: free
  };
  struct Span {
    std::uint64_t a;
    std::uint32_t b, len, first, last;  // last: its last later step, or kNone
    // The answer of the last search among its later steps (a node, or kNone)
    // and the step it was asked for.
    mutable std::uint32_t cursor = kNone, cursorAfter = 0;
    bool is(const Key& k) const { return len == k.len && a == k.h.a && b == static_cast<std::uint32_t>(k.h.b); }
  };
  // A later step of a span: the one before it (kNone: the span's first), a
  // step further back for searches (each node's jump spans as many nodes as
  // its predecessor's two jumps together, or one), its place in the list, and
  // the one after it (kNone: the last).
  struct Step {
    std::uint32_t step, prev, jump, depth, next;
  };
  static std::uint64_t slotHash(std::uint64_t a, std::uint32_t b, std::size_t len) {
    std::uint64_t x = a ^ (b * 0x9E3779B97F4A7C15ULL) ^ (len * 0xC2B2AE3D27D4EB4FULL);
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ULL;
    return x ^ (x >> 32);
  }
  static std::uint64_t slotHash(const Key& k) { return slotHash(k.h.a, static_cast<std::uint32_t>(k.h.b), k.len); }
  static std::uint32_t tagOf(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32); }
  // The slot of the key, and whether it holds it (else: the free slot where it would go).
  std::pair<std::size_t, bool> find(const Key& k) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t h = slotHash(k);
    const std::uint32_t tag = tagOf(h);
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.index == kNone) return {i, false};
      if (s.tag != tag) continue;
      const Span& sp = spans_[s.index];
      if (sp.is(k)) return {i, true};
    }
  }
  void grow() {
    slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t n = 0; n < spans_.size(); ++n) {
      const Span& sp = spans_[n];
      const std::uint64_t h = slotHash(sp.a, sp.b, sp.len);
      std::size_t i = h & mask;
      while (slots_[i].index != kNone) i = (i + 1) & mask;
      slots_[i] = {tagOf(h), static_cast<std::uint32_t>(n)};
    }
  }
  std::vector<Slot> slots_;
  std::vector<Span> spans_;
  std::vector<Step> steps_;
  mutable std::uint32_t lastFound_ = kNone;  // the span of the last search, or kNone
};

// Every text that runs from an opening bracket of a span to its end, as a
// filter that may say yes wrongly (rarely) but never says no wrongly. Each key
// sets three bits in one 64-byte line, so a look-up costs one cache miss at
// most: the filter is read for every bracket of every cell.
class TailFilter {
 public:
  explicit TailFilter(std::size_t expected) {
    std::size_t lines = 1;
    while (lines * kLineBits < expected * 10) lines <<= 1;
    lines_.assign(lines, Line{});
  }
  // Adds the key a few keys later: its line is fetched meanwhile (the tails
  // of a long span go to lines all over the filter). flush() adds the last.
  void add(const Key& k) {
    const std::uint64_t x = mix(k);
    __builtin_prefetch(&lines_[x & (lines_.size() - 1)], 1);
    std::uint64_t& slot = queue_[queued_ % kAhead];
    if (queued_ >= kAhead) addMixed(slot);
    slot = x;
    ++queued_;
  }
  void flush() {
    for (std::size_t i = queued_ > kAhead ? queued_ - kAhead : 0; i < queued_; ++i) addMixed(queue_[i % kAhead]);
    queued_ = 0;
  }
  bool mayHold(const Key& k) const {
    const std::uint64_t x = mix(k);
    const Line& line = lines_[x & (lines_.size() - 1)];
    for (int i = 0; i < kProbes; ++i) {
      const std::uint64_t bit = bitOf(x, i);
      if (!((line.w[bit / 64] >> (bit % 64)) & 1)) return false;
    }
    return true;
  }

 private:
  void addMixed(std::uint64_t x) {
    Line& line = lines_[x & (lines_.size() - 1)];
    for (int i = 0; i < kProbes; ++i) {
      const std::uint64_t bit = bitOf(x, i);
      line.w[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
  }
  static constexpr int kProbes = 3;
  static constexpr std::size_t kAhead = 16;
  std::array<std::uint64_t, kAhead> queue_{};
  std::size_t queued_ = 0;
  static constexpr std::size_t kLineBits = 512;
  struct alignas(64) Line {
    std::uint64_t w[8] = {};
  };
  static std::uint64_t mix(const Key& k) {
    std::uint64_t x = k.h.a ^ (k.h.b * 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::uint64_t>(k.len) << 7);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 29;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 32;
    return x;
  }
  // The line comes from the low bits, the bits in it from the top 27.
  static std::uint64_t bitOf(std::uint64_t x, int i) { return (x >> (37 + 9 * i)) & (kLineBits - 1); }
  std::vector<Line> lines_;
};

class PairFilter {
 public:
  PairFilter(const std::string& text, const std::string& open, const std::string& close, std::size_t openCount)
      : text_(text),
        open_(open),
        close_(close),
        pairKey_(keyOf(open + close)),
        pair2Key_(keyOf(open + open + close)),
        pw_(text.size() + 1),
        tails_(openCount),
        openCount_(openCount) {}

  std::string run() {
    const std::size_t n = text_.size();
    out_.reserve(n);
    std::size_t cellStart = 0;
    // Both brackets of a pair are one byte (ASCII) or two (GBK). The text is
    // stepped character by character, since a second byte of a GBK character
    // can equal an ASCII bracket, and compared byte by byte.
    const char* d = text_.data();
    const bool wide = open_.size() == 2;
    const char o0 = open_[0], o1 = wide ? open_[1] : 0, c0 = close_[0], c1 = wide ? close_[1] : 0;
    for (std::size_t i = 0; i < n;) {
      const bool two = text::isLeadByte(d[i]) && i + 1 < n;
      if (two == wide) {
        if (d[i] == o0 && (!wide || d[i + 1] == o1)) {
          // Half again as much room at a time, never more than all the
          // text's opening brackets (a cell of a million of them).
          if (opens_.size() == opens_.capacity())
            opens_.reserve(
                std::max(opens_.size() + 1,
                         std::min(openCount_, std::max<std::size_t>(16, opens_.size() + opens_.size() / 2))));
          opens_.push_back(static_cast<std::uint32_t>(i));
        } else if (d[i] == c0 && (!wide || d[i + 1] == c1)) {
          const std::size_t end = i + (wide ? 2 : 1);
          cell(cellStart, end);
          cellStart = end;
          opens_.clear();
        }
      }
      i += two ? 2 : 1;
    }
    appendW(wLen_);
    emit(cellStart, n);
    flush();
    return std::move(out_);
  }

 private:
  // A run of bytes of the original text kept in W, with its place in W. It
  // runs up to the next range's place (the last one: to W's end), so a cell
  // of a bracket run that leaves one byte in W costs 8 bytes here.
  struct Range {
    std::uint32_t from, wStart;
  };
  std::size_t rangeEnd(std::size_t r) const { return r + 1 < ranges_.size() ? ranges_[r + 1].wStart : wLen_; }
  // Opening brackets of W from index `firstOpen` on (up to the next piece) were
  // joined to what follows them at step `birth`.
  struct Piece {
    std::uint32_t firstOpen, birth;
  };
  // The earliest cut found for the current cell: its step, and the bracket
  // (index into W's brackets, or into the cell's when `inCell`).
  struct Cut {
    std::uint32_t step = kNone;
    std::size_t index = 0;
    bool inCell = false;
  };

  // Hash of the text from each opening bracket of the cell [start, end) to its
  // end, last bracket first, as long as that text is at most `maxLen` bytes
  // (`maxLen2` once it holds two opening brackets or more) and `f` returns true.
  template <typename F>
  void forEachCellTail(std::size_t end, std::size_t maxLen, std::size_t maxLen2, F f) const {
    Hash h;
    std::size_t p = end;
    std::uint64_t pa = 1, pb = 1;  // B^(end - p)
    for (std::size_t j = opens_.size(); j-- > 0;) {
      if (end - opens_[j] > (j + 1 < opens_.size() ? maxLen2 : maxLen)) return;
      for (; p > opens_[j]; --p) {
        const std::uint64_t byte = static_cast<unsigned char>(text_[p - 1]) + 1u;
        h = {addMod(h.a, mulMod(byte, pa)), h.b + byte * pb};
        pa = mulMod(pa, kBase[0]);
        pb *= kBase[1];
      }
      if (!f(j, Key{end - opens_[j], h})) return;
    }
  }

  Hash hashOf(std::size_t from, std::size_t to) const {
    Hash h;
    for (std::size_t p = from; p < to; ++p) h = pushByte(h, static_cast<unsigned char>(text_[p]));
    return h;
  }

  // Key of the text from W's bracket i (W's hash before it: `pre`) to the end
  // of W followed by the cell.
  Key wTail(std::size_t i, Hash pre, Hash cellHash, std::size_t cellLen) {
    const std::size_t pos = wPos_[i];
    const Hash inW = tailOf(pw_, wHash(), pre, wLen_, pos);
    return {wLen_ - pos + cellLen, concat(pw_, inW, cellHash, cellLen)};
  }

  // W's hash before each of its brackets is kept only at marks: W's first
  // bracket, then the first one more than kMarkBytes of W after the last mark.
  // The others are made when needed from the mark before them, by hashing the
  // few bytes of W between, across the ranges they lie in. (A run of a million
  // opening brackets cut off from its cell keeps 4 bytes per bracket, not 20;
  // a bracket run whose cells each leave one bracket in W keeps 13, not 40.)
  static constexpr std::size_t kMarkBytes = 16;
  static constexpr std::size_t kWalkBytes = 8;
  struct Mark {
    std::uint32_t index, range;  // the bracket (index into W's brackets) and the range that holds it
    Hash pre;                    // W's hash before it
  };
  // `h` followed by W's bytes [from, to); `r` is a range at or before the one
  // holding `from`, and is left at the one holding the last byte read.
  Hash extendW(Hash h, std::size_t& r, std::size_t from, std::size_t to) const {
    while (from < to) {
      while (r + 1 < ranges_.size() && ranges_[r + 1].wStart <= from) ++r;
      const Range& g = ranges_[r];
      const std::size_t end = std::min(to, rangeEnd(r));
      const char* c = text_.data() + g.from + (from - g.wStart);
      for (const char* e = c + (end - from); c < e; ++c) h = pushByte(h, static_cast<unsigned char>(*c));
      from = end;
    }
    return h;
  }
  // W's hash before bracket i. The hashes of a mark's group are made
  // together, up to bracket i, and kept until W changes below them: searches
  // read W's brackets from the right, and W mostly loses its last bracket at a
  // time (a deep nest closing), so the next one asked for is usually kept.
  Hash preOf(std::size_t i) {
    if (i >= preFrom_ && i < preTo_) return preKept_[i - preFrom_];
    const auto it =
        std::upper_bound(marks_.begin(), marks_.end(), i, [](std::size_t v, const Mark& m) { return v < m.index; });
    const Mark& m = *(it - 1);
    Hash h = m.pre;
    std::size_t r = m.range, p = wPos_[m.index];
    for (std::size_t j = m.index; j <= i; ++j) {
      h = extendW(h, r, p, wPos_[j]);
      p = wPos_[j];
      preKept_[j - m.index] = h;
    }
    preFrom_ = m.index;
    preTo_ = i + 1;
    return h;
  }

  void cell(std::size_t start, std::size_t end) {
    const bool wHasOpen = !wPos_.empty();
    if (opens_.empty() && !wHasOpen) {
      appendW(wLen_);
      emit(start, end);
      clearW();
      return;
    }
    const std::size_t cellLen = end - start;
    Cut cut;
    // Every span is a tail of itself: the small filter answers most keys
    // before the larger table is read. No text longer than the longest span
    // is a tail: until the first span is taken there is nothing to look up
    // (the first cell of a deep nest holds half the text's brackets), and
    // a long cell of brackets after short spans reads only its end. A text
    // with two opening brackets or more is a tail only of a span with as
    // many, so it is looked up only up to the longest such span (a block of
    // many spans of one pair each never looks up "((12345)").
    // As in W, a bracket can only start a span if the text from every later
    // bracket of the cell is a tail: the search stops at the first that is
    // not (a run of a million opening brackets after a long span reads two).
    forEachCellTail(end, maxTailLen_, maxTail2Len_, [&](std::size_t j, const Key& k) {
      if (!tails_.mayHold(k)) return false;
      const std::uint32_t step = spans_.firstAfter(k, 0);
      if (step < cut.step) cut = {step, j, true};
      return true;
    });
    // The cell's own hash, needed only when W holds brackets and the text from
    // W's last one is short enough to be a tail (for W's tails).
    const bool searchesW = wHasOpen && wLen_ - wPos_.back() + cellLen <= (opens_.empty() ? maxTailLen_ : maxTail2Len_);
    Hash cellHash;
    bool hashed = false;
    if (searchesW) {
      Cut w;
      if (!opens_.empty() || !closesNest(cellLen, w)) {
        cellHash = hashOf(start, end);
        hashed = true;
        w = searchW(cellHash, cellLen);
      }
      if (w.step < cut.step) cut = w;
    }
    if (cut.step != kNone) {
      // W's answers stay valid unless W or the births of its brackets changed
      // (a cell cut at its first byte, again and again, leaves W as it was).
      const bool changed = cut.inCell ? cutInCell(start, cut) : cutInW(cut);
      if (changed) ++wVersion_;
      return;
    }
    takeFront(start, end, wHasOpen && !hashed ? hashOf(start, end) : cellHash);
  }

  // The search of W for a cell that is only a closing bracket right after W's
  // last bracket (a nest closing): the text from that bracket is "()", from
  // the one before it, if next to it, "(()", and whether these can be tails at
  // all is known once per span taken. Returns false when the search must go
  // on to further brackets.
  bool closesNest(std::size_t cellLen, Cut& out) {
    const std::size_t i = wPos_.size() - 1;
    if (cellLen != close_.size() || wPos_[i] + open_.size() != wLen_) return false;
    if (nestKeysStale_) {
      pairIsTail_ = pairKey_.len <= maxTailLen_ && tails_.mayHold(pairKey_);
      pair2IsTail_ = pair2Key_.len <= maxTail2Len_ && tails_.mayHold(pair2Key_);
      nestKeysStale_ = false;
    }
    out = {};
    if (!pairIsTail_) return true;
    if (i > 0 && (pair2IsTail_ || wPos_[i - 1] + open_.size() != wPos_[i])) return false;
    std::size_t piece = pieces_.size();
    while (piece > 0 && pieces_[piece - 1].firstOpen > i) --piece;
    const std::uint32_t step = spans_.firstAfter(pairKey_, piece > 0 ? pieces_[piece - 1].birth : 0);
    if (step != kNone) out = {step, i, false};
    return true;
  }
  static Key keyOf(const std::string& bytes) {
    Hash h;
    for (const char c : bytes) h = pushByte(h, static_cast<unsigned char>(c));
    return {bytes.size(), h};
  }

  // The earliest step at which one of W's brackets starts a span that runs to
  // the end of the cell, or none.
  Cut searchW(Hash cellHash, std::size_t cellLen) {
    Memo& m = memo_[(cellHash.a ^ cellLen) % memo_.size()];
    if (m.version == wVersion_ && m.len == cellLen && m.h == cellHash) return m.cut;
    Cut best;
    std::size_t piece = pieces_.size();
    // The tails close to W's end (a nest closing: "()" and "(()") are hashed
    // from the right, byte by byte, as the cell's own; those further left
    // from W's hashes at its brackets.
    Hash h = cellHash;
    std::uint64_t pa = pw_.get(0, cellLen), pb = pw_.get(1, cellLen);  // B^(bytes hashed)
    std::size_t walked = wLen_;                                        // W's bytes from here on are in h
    std::size_t range = ranges_.size();
    std::size_t searchedFrom = wPos_.size();
    for (std::size_t i = wPos_.size(); i-- > 0;) {
      const std::size_t pos = wPos_[i];
      if (wLen_ - pos + cellLen > (i + 1 < wPos_.size() || !opens_.empty() ? maxTail2Len_ : maxTailLen_)) break;
      searchedFrom = i;
      Key k;
      if (wLen_ - pos <= kWalkBytes) {
        for (; walked > pos; --walked) {
          while (ranges_[range - 1].wStart >= walked) --range;
          const Range& r = ranges_[range - 1];
          const std::uint64_t byte = static_cast<unsigned char>(text_[r.from + (walked - 1 - r.wStart)]) + 1u;
          h = {addMod(h.a, mulMod(byte, pa)), h.b + byte * pb};
          pa = mulMod(pa, kBase[0]);
          pb *= kBase[1];
        }
        k = {wLen_ - pos + cellLen, h};
      } else {
        k = wTail(i, preOf(i), cellHash, cellLen);
      }
      if (!tails_.mayHold(k)) break;
      while (piece > 0 && pieces_[piece - 1].firstOpen > i) --piece;
      const std::uint32_t birth = piece > 0 ? pieces_[piece - 1].birth : 0;
      const std::uint32_t step = spans_.firstAfter(k, birth);
      if (step < best.step) best = {step, i, false};
    }
    // A search that read one or two of W's brackets costs less than keeping it.
    if (wPos_.size() - searchedFrom > 2) m = {wVersion_, cellLen, cellHash, best};
    return best;
  }

  // Pieces born at or before `step` were all part of the cell cut at `step`:
  // their brackets now reach past the cut, joined at that step. Returns
  // whether the pieces changed.
  bool mergePieces(std::uint32_t step, std::size_t firstNew) {
    const std::size_t before = pieces_.size();
    const Piece last = before > 0 ? pieces_.back() : Piece{0, 0};
    std::size_t first = firstNew;
    while (!pieces_.empty() && pieces_.back().birth <= step) {
      first = std::min<std::size_t>(first, pieces_.back().firstOpen);
      pieces_.pop_back();
    }
    if (first < wPos_.size()) pieces_.push_back({static_cast<std::uint32_t>(first), step});
    return pieces_.size() != before ||
           (before > 0 && (pieces_.back().firstOpen != last.firstOpen || pieces_.back().birth != last.birth));
  }

  bool cutInCell(std::size_t start, const Cut& cut) {
    const std::size_t at = opens_[cut.index];
    const std::size_t firstNew = wPos_.size();
    Hash h = wHash();
    std::size_t p = start;
    if (wPos_.empty()) {
      // Only texts from one of W's brackets on are ever hashed, and a tail's
      // hash does not depend on what W's hash started from: the bytes before
      // W's first bracket are never read (a cut at the cell's first bracket
      // hashes nothing).
      h = {};
      p = at;
      if (cut.index > 0) p = opens_[0];
    }
    // The cell's part of W will be range `range` (it holds every bracket added).
    const auto range = static_cast<std::uint32_t>(ranges_.size());
    std::size_t lastMarkPos = marks_.empty() ? 0 : wPos_[marks_.back().index];
    // When W holds no bracket, a long list of the cell's brackets becomes W's,
    // each place rewritten where it is (read before written): a run of a
    // million opening brackets is then held once, not in both lists. A short
    // one is copied, and both lists keep their room for the next cells.
    const std::uint32_t* cellOpens = opens_.data();
    const bool takeOver = wPos_.empty() && cut.index >= kTakeOverBrackets;
    if (takeOver) {
      wPos_.swap(opens_);
      wPos_.resize(cut.index);
    } else {
      reserveFor(wPos_, firstNew + cut.index);
    }
    for (std::size_t j = 0; j < cut.index; ++j) {
      const std::size_t open = cellOpens[j];
      for (; p < open; ++p) h = pushByte(h, static_cast<unsigned char>(text_[p]));
      const std::size_t pos = wLen_ + (open - start);
      if (marks_.empty() || pos - lastMarkPos > kMarkBytes) {
        marks_.push_back({static_cast<std::uint32_t>(firstNew + j), range, h});
        lastMarkPos = pos;
      }
      if (takeOver) wPos_[j] = static_cast<std::uint32_t>(pos);
      else wPos_.push_back(static_cast<std::uint32_t>(pos));
    }
    for (; p < at; ++p) h = pushByte(h, static_cast<unsigned char>(text_[p]));
    if (at > start) ranges_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(wLen_)});
    wHash_ = h;
    wHashPending_ = false;
    wLen_ += at - start;
    const bool merged = mergePieces(cut.step, firstNew);
    return merged || at > start;
  }

  bool cutInW(const Cut& cut) {
    const std::size_t pos = wPos_[cut.index];
    // W's new hash is its hash before the bracket cut off. It is made when
    // next needed, from that bracket's mark: a nest closing bracket by bracket
    // cuts W again and again and needs none of them.
    if (cut.index >= preFrom_ && cut.index < preTo_) {
      wHash_ = preKept_[cut.index - preFrom_];
      wHashPending_ = false;
    } else {
      while (marks_.back().index > cut.index) marks_.pop_back();
      wHashMark_ = marks_.back();
      wHashFrom_ = wPos_[wHashMark_.index];
      wHashTo_ = pos;
      wHashPending_ = true;
    }
    wLen_ = pos;
    while (!ranges_.empty() && ranges_.back().wStart >= pos) ranges_.pop_back();
    wPos_.resize(cut.index);
    while (!marks_.empty() && marks_.back().index >= cut.index) marks_.pop_back();
    preTo_ = std::min(preTo_, cut.index);
    // Pieces from the cut bracket on are gone; those born at or before the
    // step are joined to what follows at that step (see mergePieces).
    std::uint32_t first = static_cast<std::uint32_t>(cut.index);
    while (!pieces_.empty() && (pieces_.back().firstOpen >= cut.index || pieces_.back().birth <= cut.step)) {
      first = std::min(first, pieces_.back().firstOpen);
      pieces_.pop_back();
    }
    if (first < cut.index) pieces_.push_back({first, cut.step});
    return true;
  }

  // W's hash (see cutInW).
  Hash wHash() {
    if (wHashPending_) {
      std::size_t r = wHashMark_.range;
      wHash_ = extendW(wHashMark_.pre, r, wHashFrom_, wHashTo_);
      wHashPending_ = false;
    }
    return wHash_;
  }

  // The current cell is the front: the text from its first opening bracket is
  // the next span; what stands before that bracket is final. `cellHash` is the
  // cell's hash when W holds brackets (cell() has made it already).
  void takeFront(std::size_t start, std::size_t end, Hash cellHash) {
    const std::size_t cellLen = end - start;
    const std::uint32_t step = ++steps_;
    nestKeysStale_ = true;
    // The longest tail is the span itself.
    const std::size_t spanLen = wPos_.empty() ? end - opens_[0] : wLen_ - wPos_[0] + cellLen;
    maxTailLen_ = std::max(maxTailLen_, spanLen);
    if (wPos_.size() + opens_.size() >= 2) maxTail2Len_ = std::max(maxTail2Len_, spanLen);
    forEachCellTail(end, kAnyLen, kAnyLen, [&](std::size_t j, const Key& k) {
      tails_.add(k);
      if (j == 0 && wPos_.empty()) spans_.add(k, step);
      return true;
    });
    // W's tails: the hash of W (from its first bracket) and the cell, less
    // W's hash before each bracket shifted past the tail.
    const Hash whole = wPos_.empty() ? Hash{} : concat(pw_, wHash(), cellHash, cellLen);
    std::size_t mark = 0, r = 0, p = 0;
    Hash pre;
    for (std::size_t i = 0; i < wPos_.size(); ++i) {
      if (mark < marks_.size() && marks_[mark].index == i) {
        pre = marks_[mark].pre;
        r = marks_[mark].range;
        ++mark;
      } else {
        pre = extendW(pre, r, p, wPos_[i]);
      }
      p = wPos_[i];
      const Key k{wLen_ - p + cellLen, tailOf(pw_, whole, pre, wLen_ + cellLen, p)};
      tails_.add(k);
      if (i == 0) spans_.add(k, step);
    }
    tails_.flush();
    if (!wPos_.empty()) {
      appendW(wPos_[0]);
    } else {
      appendW(wLen_);
      emit(start, opens_[0]);
    }
    clearW();
  }

  // Appends W's first `upTo` bytes to the output.
  void appendW(std::size_t upTo) {
    for (std::size_t r = 0; r < ranges_.size() && ranges_[r].wStart < upTo; ++r) {
      const Range& g = ranges_[r];
      emit(g.from, g.from + (std::min(rangeEnd(r), upTo) - g.wStart));
    }
  }

  // Appends the text [from, to) to the output. Pieces that follow each other
  // in the text are appended as one (a nest closes a bracket per cell).
  void emit(std::size_t from, std::size_t to) {
    if (from == to) return;
    if (from != emitTo_) {
      flush();
      emitFrom_ = from;
    }
    emitTo_ = to;
  }
  void flush() {
    out_.append(text_, emitFrom_, emitTo_ - emitFrom_);
    emitFrom_ = emitTo_ = 0;
  }

  void clearW() {
    ranges_.clear();
    wPos_.clear();
    marks_.clear();
    preFrom_ = preTo_ = 0;
    pieces_.clear();
    wLen_ = 0;
    wHash_ = {};
    wHashPending_ = false;
    ++wVersion_;
  }

  struct Memo {
    std::uint64_t version = ~std::uint64_t{0};
    std::size_t len = 0;
    Hash h;
    Cut cut;
  };

  const std::string& text_;
  const std::string& open_;
  const std::string& close_;
  // "()" and "(()" of the pair, and whether each may be a tail (made again
  // after a span is taken).
  const Key pairKey_, pair2Key_;
  bool nestKeysStale_ = true, pairIsTail_ = false, pair2IsTail_ = false;
  Powers pw_;
  SpanTable spans_;
  TailFilter tails_;
  std::uint32_t steps_ = 0;
  static constexpr std::size_t kAnyLen = std::numeric_limits<std::size_t>::max();
  std::size_t maxTailLen_ = 0;                            // the longest span taken so far
  std::size_t maxTail2Len_ = 0;                           // the longest one with two opening brackets or more
  std::size_t openCount_;                                 // opening brackets of the pair in the whole text
  std::vector<std::uint32_t> opens_;                      // opening brackets of the cell being read
  static constexpr std::size_t kTakeOverBrackets = 4096;  // see cutInCell
  // W: its bytes as ranges of the text, its length and hash, its opening
  // brackets (place in W; the hash of W before them at marks) and their births.
  std::vector<Range> ranges_;
  std::size_t wLen_ = 0;
  Hash wHash_;
  // When set, W's hash is still to be made: from this mark (at W's place
  // wHashFrom_) up to W's place wHashTo_.
  bool wHashPending_ = false;
  Mark wHashMark_{};
  std::size_t wHashFrom_ = 0, wHashTo_ = 0;
  std::vector<std::uint32_t> wPos_;
  std::vector<Mark> marks_;
  // W's hashes before brackets [preFrom_, preTo_), made by preOf.
  std::array<Hash, kMarkBytes + 1> preKept_;
  std::size_t preFrom_ = 0, preTo_ = 0;
  std::vector<Piece> pieces_;
  std::uint64_t wVersion_ = 0;
  // The last search of W for a cell text, per W: a cell that comes back while W
  // is unchanged gets the same answer.
  std::array<Memo, 64> memo_{};
  std::string out_;
  std::size_t emitFrom_ = 0, emitTo_ = 0;  // text still to be appended to out_
};

struct BracketPair {
  std::string open, close;
};

const std::vector<BracketPair>& bracketPairs() {
  static const std::vector<BracketPair> pairs = [] {
    std::vector<BracketPair> v;
    for (auto [o, c] : {std::pair{"【", "】"},
                        {"（", "）"},
                        {"〔", "〕"},
                        {"(", ")"},
                        {"[", "]"},
                        {"{", "}"},
                        {"<", ">"},
                        {"《", "》"},
                        {"〖", "〗"},
                        {"〈", "〉"},
                        {"［", "］"},
                        {"｛", "｝"},
                        {"「", "」"},
                        {"『", "』"}})
      v.push_back({text::gbk(o), text::gbk(c)});
    return v;
  }();
  return pairs;
}

}  // namespace

std::string filterBrackets(std::string text) {
  if (text.size() >= std::numeric_limits<std::uint32_t>::max() / 2)
    throw std::length_error("text too long for the bracket filter");
  const auto& pairs = bracketPairs();
  // One pass finds which pairs can act at all (an opening bracket with a
  // closing one after it) and how many opening brackets each has; deleting
  // spans of one pair never makes a bracket of another pair.
  struct Seen {
    std::size_t opens = 0;
    bool closedAfterOpen = false;
  };
  static const std::array<std::vector<std::pair<std::size_t, bool>>, 256> byFirstByte = [&pairs] {
    std::array<std::vector<std::pair<std::size_t, bool>>, 256> t;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      t[static_cast<unsigned char>(pairs[k].open[0])].emplace_back(k, true);
      t[static_cast<unsigned char>(pairs[k].close[0])].emplace_back(k, false);
    }
    return t;
  }();
  // Which bytes start a bracket of some pair (most of a text starts none).
  static const std::array<bool, 256> startsBracket = [] {
    std::array<bool, 256> t{};
    for (std::size_t b = 0; b < 256; ++b) t[b] = !byFirstByte[b].empty();
    return t;
  }();
  std::vector<Seen> seen(pairs.size());
  const std::size_t n = text.size();
  const char* const d = text.data();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(d[i]);
    const std::size_t len = (text::isLeadByte(b) && i + 1 < n) ? 2 : 1;
    if (!startsBracket[b]) {
      i += len;
      continue;
    }
    for (const auto& [k, isOpen] : byFirstByte[b]) {
      const std::string& bracket = isOpen ? pairs[k].open : pairs[k].close;
      if (bracket.size() != len || (len == 2 && text[i + 1] != bracket[1])) continue;
      if (isOpen) ++seen[k].opens;
      else if (seen[k].opens > 0) seen[k].closedAfterOpen = true;
    }
    i += len;
  }
  for (std::size_t k = 0; k < pairs.size(); ++k)
    if (seen[k].closedAfterOpen) text = PairFilter(text, pairs[k].open, pairs[k].close, seen[k].opens).run();
  return text;
}

}  // namespace corvanta::stats
