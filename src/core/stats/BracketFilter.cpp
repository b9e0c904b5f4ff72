#include "stats/BracketFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

// How the filter works without one pass per span.
//
// Cut the text after every closing bracket: each piece ("cell") ends with its
// closing bracket, except the tail after the last one. A span always starts at
// an opening bracket and runs to the first closing bracket after it, so every
// occurrence of a span is the end of one cell, starting at one of the cell's
// opening brackets. Deleting it joins what is left of that cell to the next
// cell. So the filter keeps, for every opening bracket, a hash of the text from
// it to the end of its cell, and an index from hash to brackets: one step finds
// every occurrence of the current span at once, deletes them, joins the cells
// and re-hashes only the opening brackets left in front of a deleted span.
// Bytes are never moved until the pair is done: a cell's bytes always lie in
// one range of the original text, and a deletion is a range to drop.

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
std::uint64_t powMod(std::uint64_t b, std::uint64_t e) {
  std::uint64_t r = 1;
  while (e) {
    if (e & 1) r = mulMod(r, b);
    b = mulMod(b, b);
    e >>= 1;
  }
  return r;
}

// Two polynomial hashes modulo 2^61-1 with different bases, so that two
// different texts of the same length practically never share both.
constexpr std::array<std::uint64_t, 2> kBase{0x1F3A5C7E9B2D4F61ULL % kMod, 0x0C6BF52634E2A1D7ULL % kMod};
const std::array<std::uint64_t, 2>& inverseBase() {
  static const std::array<std::uint64_t, 2> inv{powMod(kBase[0], kMod - 2), powMod(kBase[1], kMod - 2)};
  return inv;
}

// Powers of the bases and of their inverses for short exponents (most spans
// and cells are short); longer ones are computed.
constexpr std::size_t kPowTable = 4096;
struct PowerTables {
  std::array<std::vector<std::uint64_t>, 2> pow, inv;
};
const PowerTables& powerTables() {
  static const PowerTables t = [] {
    PowerTables t;
    for (int k = 0; k < 2; ++k) {
      t.pow[k].resize(kPowTable);
      t.inv[k].resize(kPowTable);
      t.pow[k][0] = t.inv[k][0] = 1;
      for (std::size_t e = 1; e < kPowTable; ++e) {
        t.pow[k][e] = mulMod(t.pow[k][e - 1], kBase[k]);
        t.inv[k][e] = mulMod(t.inv[k][e - 1], inverseBase()[k]);
      }
    }
    return t;
  }();
  return t;
}
std::uint64_t basePow(int k, std::size_t e) {
  return e < kPowTable ? powerTables().pow[k][e] : powMod(kBase[k], e);
}
std::uint64_t inversePow(int k, std::size_t e) {
  return e < kPowTable ? powerTables().inv[k][e] : powMod(inverseBase()[k], e);
}

struct Hash {
  std::uint64_t a = 0, b = 0;
  bool operator==(const Hash&) const = default;
};

struct Key {
  std::size_t len = 0;
  Hash h;
  bool operator==(const Key&) const = default;
};
// Opening brackets by the key of their text to the end of their cell: an
// open-addressing table of keys, each with a list of entries. Entries go stale
// when a bracket is deleted or re-keyed; readers check them.
class KeyIndex {
 public:
  explicit KeyIndex(std::size_t expected) {
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    slots_.resize(cap);
    entries_.reserve(expected + expected / 2);
  }
  void add(const Key& k, int id) {
    Slot& s = slotFor(k);
    entries_.push_back({id, s.head});
    s.head = static_cast<int>(entries_.size() - 1);
  }
  // Calls f(id) for every entry under k, then empties k's list.
  template <typename F>
  void take(const Key& k, F f) {
    Slot& s = slotFor(k);
    for (int e = s.head; e >= 0; e = entries_[e].next) f(entries_[e].id);
    s.head = -1;
  }

 private:
  // A key's length is never 0 (a span holds two brackets at least), so 0 marks a free slot.
  struct Slot {
    std::uint64_t a = 0, b = 0;
    std::uint32_t len = 0;
    std::int32_t head = -1;
    bool used() const { return len != 0; }
    bool holds(const Key& k) const { return len == k.len && a == k.h.a && b == k.h.b; }
  };
  struct Entry {
    int id, next;
  };
  static std::size_t hashOf(const Key& k) {
    return static_cast<std::size_t>(k.h.a ^ (k.h.b * 0x9E3779B97F4A7C15ULL) ^ (k.len * 0xC2B2AE3D27D4EB4FULL));
  }
  Slot& slotFor(const Key& k) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(k) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (!s.used()) {
        s.a = k.h.a;
        s.b = k.h.b;
        s.len = static_cast<std::uint32_t>(k.len);
        ++used_;
        return s;
      }
      if (s.holds(k)) return s;
    }
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (!s.used() || s.head < 0) continue;
      std::size_t i = hashOf(Key{s.len, {s.a, s.b}}) & mask;
      while (slots_[i].used()) i = (i + 1) & mask;
      slots_[i] = s;
    }
    used_ = 0;
    for (const Slot& s : slots_) used_ += s.used();
  }
  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  std::size_t used_ = 0;
};

// Text X followed by a text of length `tailLen` and hash `tail`, given the hash
// of X followed by a removed text R (length removedLen, hash removed):
// (H(XR) - H(R)) / B^|R| * B^|tail| + H(tail).
struct Rejoin {
  std::array<std::uint64_t, 2> factor{};
  Hash removed, tail;
  Hash apply(const Hash& xr) const {
    return {addMod(mulMod(subMod(xr.a, removed.a), factor[0]), tail.a),
            addMod(mulMod(subMod(xr.b, removed.b), factor[1]), tail.b)};
  }
};

// A run of bytes of the original text still in a cell.
struct Range {
  std::size_t from = 0, to = 0;
  int prev = -1, next = -1;
};

struct Cell {
  std::size_t start = 0, end = 0;  // original positions: first byte, just after its closing bracket
  int next = -1;
  bool open = false;    // the tail: no closing bracket ends it
  int head = -1, tail = -1;  // its opening brackets still in the text, in order
  // Its bytes once it has changed (a cut or a join): a list of ranges of the
  // original text. Until then it is [start, end) whole.
  int firstRange = -1, lastRange = -1;
};

struct Opening {
  std::size_t pos = 0;
  int cell = 0;  // cell it started in (find() gives the cell it is in now)
  std::size_t len = 0;  // bytes from it to the end of its cell
  Hash h;               // hash of those bytes
  int prev = -1, next = -1;
  int group = 0;         // its place in the sorted first keys
  bool deleted = false;
  bool rekeyed = false;  // its key changed since the start (it is then in the index)
};

// The first key of every opening bracket, sorted, so that the brackets sharing
// a key are neighbours; most spans occur once and need no lookup at all.
struct SortedKey {
  std::uint32_t len;
  std::uint64_t a, b;
  int id;
  bool operator<(const SortedKey& o) const {
    return len != o.len ? len < o.len : a != o.a ? a < o.a : b < o.b;
  }
  bool sameKey(const SortedKey& o) const { return len == o.len && a == o.a && b == o.b; }
};

// The filter's working lists, kept per thread between calls so that their
// memory is reused rather than requested afresh for every text.
struct Buffers {
  std::vector<int> found;
  std::vector<Cell> cells;
  std::vector<int> parent;
  std::vector<Opening> opens;
  std::vector<Range> ranges;
  std::vector<SortedKey> sorted;
  std::vector<int> groupEnd;
  std::vector<std::pair<std::size_t, std::size_t>> dropped;
  std::vector<std::size_t> inCell;
};

Buffers& buffers() {
  thread_local Buffers b;
  return b;
}

class PairFilter {
 public:
  PairFilter(const std::string& text, std::string_view close,
             const std::vector<std::size_t>& opens, const std::vector<std::size_t>& closes)
      : text_(text),
        closeLen_(close.size()),
        found_(buffers().found),
        cells_(buffers().cells),
        parent_(buffers().parent),
        opens_(buffers().opens),
        ranges_(buffers().ranges),
        index_(0),
        sorted_(buffers().sorted),
        groupEnd_(buffers().groupEnd),
        dropped_(buffers().dropped),
        inCell_(buffers().inCell) {
    found_.clear();
    cells_.clear();
    parent_.clear();
    opens_.clear();
    ranges_.clear();
    sorted_.clear();
    groupEnd_.clear();
    dropped_.clear();
    build(opens, closes);
  }

  // Runs the filter for this pair; returns the remaining text.
  std::string run() {
    int scan = 0;
    for (;;) {
      scan = find(scan);
      while (!cells_[scan].open && cells_[scan].head < 0) scan = cells_[scan].next;
      if (cells_[scan].open) break;
      const Opening& first = opens_[cells_[scan].head];
      deleteSpan(Key{first.len, first.h}, first);
    }
    // Keep what no dropped range covers.
    std::sort(dropped_.begin(), dropped_.end());
    std::string out;
    out.reserve(text_.size());
    std::size_t kept = 0;
    for (const auto& [from, to] : dropped_) {
      if (from > kept) out.append(text_, kept, from - kept);
      kept = std::max(kept, to);
    }
    if (kept < text_.size()) out.append(text_, kept, std::string::npos);
    return out;
  }

 private:
  void build(const std::vector<std::size_t>& openPos, const std::vector<std::size_t>& closePos) {
    const std::size_t m = closePos.size();
    cells_.resize(m + 1);
    parent_.resize(m + 1);
    opens_.reserve(openPos.size());
    dropped_.reserve(openPos.size());
    ranges_.reserve(2 * openPos.size() + 2);
    for (std::size_t i = 0; i <= m; ++i) {
      parent_[i] = static_cast<int>(i);
      cells_[i].next = i < m ? static_cast<int>(i + 1) : -1;
      cells_[i].start = i == 0 ? 0 : closePos[i - 1] + closeLen_;
      cells_[i].end = i < m ? closePos[i] + closeLen_ : text_.size();
      cells_[i].open = i == m;
    }
    // Hash every opening bracket's text to its cell's end, from the cell's
    // last opening bracket backwards; bytes before a cell's first opening
    // bracket are never hashed here.
    std::size_t o = 0;
    std::vector<std::size_t>& inCell = inCell_;
    for (std::size_t i = 0; i < m && o < openPos.size(); ++i) {
      Cell& c = cells_[i];
      inCell.clear();
      while (o < openPos.size() && openPos[o] < c.end) inCell.push_back(openPos[o++]);
      if (inCell.empty()) continue;
      const int first = static_cast<int>(opens_.size());
      opens_.resize(opens_.size() + inCell.size());
      Hash after;
      std::size_t afterLen = 0;
      std::size_t segEnd = c.end;
      for (std::size_t k = inCell.size(); k-- > 0;) {
        const Hash seg = hashBytes(inCell[k], segEnd);
        const std::size_t segLen = segEnd - inCell[k];
        after = {addMod(mulMod(seg.a, basePow(0, afterLen)), after.a), addMod(mulMod(seg.b, basePow(1, afterLen)), after.b)};
        afterLen += segLen;
        segEnd = inCell[k];
        Opening& e = opens_[first + static_cast<int>(k)];
        e.pos = inCell[k];
        e.cell = static_cast<int>(i);
        e.len = afterLen;
        e.h = after;
      }
      for (std::size_t k = 0; k < inCell.size(); ++k) append(c, first + static_cast<int>(k));
    }
    sorted_.reserve(opens_.size());
    for (int id = 0; id < static_cast<int>(opens_.size()); ++id)
      sorted_.push_back({static_cast<std::uint32_t>(opens_[id].len), opens_[id].h.a, opens_[id].h.b, id});
    std::sort(sorted_.begin(), sorted_.end());
    groupEnd_.assign(sorted_.size(), 0);
    for (std::size_t i = 0; i < sorted_.size();) {
      std::size_t j = i + 1;
      while (j < sorted_.size() && sorted_[j].sameKey(sorted_[i])) ++j;
      for (std::size_t k = i; k < j; ++k) opens_[sorted_[k].id].group = static_cast<int>(i);
      groupEnd_[i] = static_cast<int>(j);
      i = j;
    }
  }

  Hash hashBytes(std::size_t from, std::size_t to) const {
    Hash h;
    for (std::size_t p = from; p < to; ++p) {
      const std::uint64_t byte = static_cast<unsigned char>(text_[p]) + 1u;
      h.a = addMod(mulMod(h.a, kBase[0]), byte);
      h.b = addMod(mulMod(h.b, kBase[1]), byte);
    }
    return h;
  }

  // Gives a cell that is still whole its one range.
  void materialise(Cell& c) {
    if (c.firstRange >= 0 || c.start == c.end) return;
    ranges_.push_back({c.start, c.end, -1, -1});
    c.firstRange = c.lastRange = static_cast<int>(ranges_.size() - 1);
  }

  // Length and hash of what is left of a cell.
  std::pair<std::size_t, Hash> cellContent(const Cell& c) const {
    if (c.firstRange < 0) return {c.end - c.start, hashBytes(c.start, c.end)};
    std::size_t len = 0;
    Hash h;
    for (int r = c.firstRange; r >= 0; r = ranges_[r].next) {
      const Hash seg = hashBytes(ranges_[r].from, ranges_[r].to);
      const std::size_t segLen = ranges_[r].to - ranges_[r].from;
      h = {addMod(mulMod(h.a, basePow(0, segLen)), seg.a), addMod(mulMod(h.b, basePow(1, segLen)), seg.b)};
      len += segLen;
    }
    return {len, h};
  }

  int find(int c) {
    while (parent_[c] != c) {
      parent_[c] = parent_[parent_[c]];
      c = parent_[c];
    }
    return c;
  }

  void append(Cell& c, int id) {
    opens_[id].prev = c.tail;
    opens_[id].next = -1;
    if (c.tail >= 0) opens_[c.tail].next = id;
    else c.head = id;
    c.tail = id;
  }

  // Deletes every occurrence of the span with this key: each is the end of its
  // cell, from one of its opening brackets.
  void deleteSpan(const Key& key, const Opening& head) {
    found_.clear();
    auto consider = [&](int id) {
      const Opening& e = opens_[id];
      if (!e.deleted && e.len == key.len && e.h == key.h && !cells_[find(e.cell)].open) found_.push_back(id);
    };
    // Brackets that still have their first key: the group of that key.
    int group = -1;
    if (!head.rekeyed) {
      group = head.group;
    } else {
      const SortedKey probe{static_cast<std::uint32_t>(key.len), key.h.a, key.h.b, 0};
      auto it = std::lower_bound(sorted_.begin(), sorted_.end(), probe);
      if (it != sorted_.end() && it->sameKey(probe)) group = static_cast<int>(it - sorted_.begin());
    }
    if (group >= 0 && groupEnd_[group] > 0) {
      for (int i = group; i < groupEnd_[group]; ++i) consider(sorted_[i].id);
      // Every bracket of the group that still has this key goes now; the
      // others left it for good.
      groupEnd_[group] = 0;
    }
    // Brackets whose key changed on the way.
    if (rekeyedEntries_ > 0) index_.take(key, consider);
    auto& found = found_;
    std::sort(found.begin(), found.end(), [this](int x, int y) { return opens_[x].pos > opens_[y].pos; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // Right to left: a cell whose next cell also held the span joins that cell
    // as it is after its own deletion, as a single pass over the text does.
    for (int id : found) cutAndJoin(id);
  }

  void cutAndJoin(int id) {
    const int j = find(opens_[id].cell);
    Cell& c = cells_[j];
    const Opening span = opens_[id];
    dropped_.emplace_back(span.pos, c.end);
    // Drop this opening bracket and those after it in the cell.
    for (int k = c.tail; k >= 0;) {
      const int prev = opens_[k].prev;
      opens_[k].deleted = true;
      c.tail = prev;
      if (prev >= 0) opens_[prev].next = -1;
      else c.head = -1;
      if (k == id) break;
      k = prev;
    }
    // Cut the cell's bytes at the span.
    if (c.firstRange < 0 && c.start == c.end) {
      // nothing to cut
    } else {
      materialise(c);
      while (c.lastRange >= 0 && ranges_[c.lastRange].from >= span.pos) {
        c.lastRange = ranges_[c.lastRange].prev;
        if (c.lastRange >= 0) ranges_[c.lastRange].next = -1;
        else c.firstRange = -1;
      }
      if (c.lastRange >= 0 && ranges_[c.lastRange].to > span.pos) ranges_[c.lastRange].to = span.pos;
      if (c.firstRange < 0) c.start = c.end = span.pos;  // nothing left: an empty whole cell
    }
    const int n = c.next;
    Cell& nx = cells_[n];
    parent_[n] = j;
    c.next = nx.next;
    if (nx.open) {
      c.open = true;
    } else if (c.head >= 0) {
      // The opening brackets left in front now reach to the end of the next cell.
      const auto [nxLen, nxHash] = cellContent(nx);
      Rejoin r;
      r.removed = span.h;
      r.tail = nxHash;
      r.factor = {mulMod(inversePow(0, span.len), basePow(0, nxLen)),
                  mulMod(inversePow(1, span.len), basePow(1, nxLen))};
      for (int k = c.head; k >= 0; k = opens_[k].next) {
        Opening& e = opens_[k];
        e.h = r.apply(e.h);
        e.len = e.len - span.len + nxLen;
        e.rekeyed = true;
        index_.add(Key{e.len, e.h}, k);
        ++rekeyedEntries_;
      }
    }
    // Join the next cell's bytes.
    if (c.firstRange < 0 && c.start == c.end) {
      // Nothing left of this cell: it takes the next cell's bytes as they are.
      c.start = nx.start;
      c.firstRange = nx.firstRange;
      c.lastRange = nx.lastRange;
    } else {
      materialise(c);
      Cell copy = nx;
      materialise(copy);
      if (copy.firstRange >= 0) {
        ranges_[c.lastRange].next = copy.firstRange;
        ranges_[copy.firstRange].prev = c.lastRange;
        c.lastRange = copy.lastRange;
      }
    }
    c.end = nx.end;
    if (nx.head >= 0) {
      if (c.tail >= 0) {
        opens_[c.tail].next = nx.head;
        opens_[nx.head].prev = c.tail;
      } else {
        c.head = nx.head;
      }
      c.tail = nx.tail;
    }
  }

  const std::string& text_;
  std::size_t closeLen_;
  std::vector<int>& found_;
  std::vector<Cell>& cells_;
  std::vector<int>& parent_;
  std::vector<Opening>& opens_;
  std::vector<Range>& ranges_;
  KeyIndex index_;  // brackets by their changed keys
  std::size_t rekeyedEntries_ = 0;
  std::vector<SortedKey>& sorted_;
  std::vector<int>& groupEnd_;  // at a group's first place: its end (0 once the group is done)
  std::vector<std::pair<std::size_t, std::size_t>>& dropped_;  // original byte ranges to drop
  std::vector<std::size_t>& inCell_;
};

struct BracketPair {
  std::string open, close;
};

const std::vector<BracketPair>& bracketPairs() {
  static const std::vector<BracketPair> pairs = [] {
    std::vector<BracketPair> v;
    for (auto [o, c] : {std::pair{"【", "】"}, {"（", "）"}, {"〔", "〕"}, {"(", ")"}, {"[", "]"}, {"{", "}"},
                        {"<", ">"}, {"《", "》"}, {"〖", "〗"}, {"〈", "〉"}, {"［", "］"}, {"｛", "｝"},
                        {"「", "」"}, {"『", "』"}})
      v.push_back({text::gbk(o), text::gbk(c)});
    return v;
  }();
  return pairs;
}

bool startsWith(const std::string& s, std::size_t pos, const std::string& t) {
  return s.compare(pos, t.size(), t) == 0;
}

}  // namespace

std::string filterBrackets(std::string text) {
  const auto& pairs = bracketPairs();
  // Which bracket characters occur at all: deleting never adds one.
  static const std::array<std::vector<std::pair<std::size_t, const std::string*>>, 256> byFirstByte = [&pairs] {
    std::array<std::vector<std::pair<std::size_t, const std::string*>>, 256> t;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      t[static_cast<unsigned char>(pairs[k].open[0])].emplace_back(2 * k, &pairs[k].open);
      t[static_cast<unsigned char>(pairs[k].close[0])].emplace_back(2 * k + 1, &pairs[k].close);
    }
    return t;
  }();
  std::vector<bool> present(pairs.size() * 2, false);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = (text::isLeadByte(b) && i + 1 < n) ? 2 : 1;
    for (const auto& [slot, bracket] : byFirstByte[b])
      if (bracket->size() == len && (len == 1 || text[i + 1] == (*bracket)[1])) present[slot] = true;
    i += len;
  }
  thread_local std::vector<std::size_t> opens, closes;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    if (!present[2 * k] || !present[2 * k + 1]) continue;
    const auto& [open, close] = pairs[k];
    opens.clear();
    closes.clear();
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; i += (text::isLeadByte(text[i]) && i + 1 < size) ? 2 : 1) {
      if (text[i] == open[0] && startsWith(text, i, open)) opens.push_back(i);
      else if (text[i] == close[0] && startsWith(text, i, close)) closes.push_back(i);
    }
    if (opens.empty() || closes.empty() || opens.front() > closes.back()) continue;
    text = PairFilter(text, close, opens, closes).run();
  }
  return text;
}

}  // namespace corvanta::stats
