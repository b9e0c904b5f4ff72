#include "stats/BracketFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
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

struct Hash {
  std::uint64_t a = 0, b = 0;
  bool operator==(const Hash&) const = default;
};

struct Key {
  std::size_t len = 0;
  Hash h;
  bool operator==(const Key&) const = default;
};
struct KeyHasher {
  std::size_t operator()(const Key& k) const {
    return static_cast<std::size_t>(k.h.a ^ (k.h.b * 0x9E3779B97F4A7C15ULL) ^ (k.len * 0xC2B2AE3D27D4EB4FULL));
  }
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

struct Cell {
  std::size_t end = 0;  // original position just after its closing bracket
  int next = -1;
  bool open = false;    // the tail: no closing bracket ends it
  std::size_t len = 0;  // bytes still in it
  Hash h;               // hash of those bytes
  int head = -1, tail = -1;  // its opening brackets still in the text, in order
};

struct Opening {
  std::size_t pos = 0;
  int cell = 0;  // cell it started in (find() gives the cell it is in now)
  std::size_t len = 0;  // bytes from it to the end of its cell
  Hash h;               // hash of those bytes
  int prev = -1, next = -1;
  bool deleted = false;
};

class PairFilter {
 public:
  PairFilter(const std::string& text, std::string_view close,
             const std::vector<std::size_t>& opens, const std::vector<std::size_t>& closes)
      : text_(text), closeLen_(close.size()) {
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
      deleteSpan(Key{first.len, first.h});
    }
    std::string out;
    out.reserve(text_.size());
    int depth = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      depth += dropDelta_[i];
      if (depth == 0) out += text_[i];
    }
    return out;
  }

 private:
  void build(const std::vector<std::size_t>& openPos, const std::vector<std::size_t>& closePos) {
    const std::size_t m = closePos.size();
    cells_.resize(m + 1);
    parent_.resize(m + 1);
    for (std::size_t i = 0; i <= m; ++i) {
      parent_[i] = static_cast<int>(i);
      cells_[i].next = i < m ? static_cast<int>(i + 1) : -1;
      cells_[i].end = i < m ? closePos[i] + closeLen_ : text_.size();
      cells_[i].open = i == m;
    }
    dropDelta_.assign(text_.size() + 1, 0);

    // Hash every closed cell, and every opening bracket's text to its cell's end.
    std::size_t o = 0;
    std::size_t start = 0;
    std::vector<std::pair<std::size_t, Hash>> prefixAtOpen;
    for (std::size_t i = 0; i < m; ++i) {
      Cell& c = cells_[i];
      prefixAtOpen.clear();
      Hash h;
      for (std::size_t p = start; p < c.end; ++p) {
        if (o < openPos.size() && openPos[o] == p) {
          prefixAtOpen.emplace_back(p, h);
          ++o;
        }
        const std::uint64_t byte = static_cast<unsigned char>(text_[p]) + 1u;
        h.a = addMod(mulMod(h.a, kBase[0]), byte);
        h.b = addMod(mulMod(h.b, kBase[1]), byte);
      }
      c.len = c.end - start;
      c.h = h;
      for (const auto& [pos, before] : prefixAtOpen) {
        const std::size_t len = c.end - pos;
        const Hash sh{subMod(h.a, mulMod(before.a, powMod(kBase[0], len))),
                      subMod(h.b, mulMod(before.b, powMod(kBase[1], len)))};
        const int id = static_cast<int>(opens_.size());
        opens_.push_back({pos, static_cast<int>(i), len, sh});
        append(c, id);
        index_[Key{len, sh}].push_back(id);
      }
      start = c.end;
    }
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
  void deleteSpan(const Key& key) {
    auto it = index_.find(key);
    std::vector<int> found;
    if (it != index_.end()) {
      for (int id : it->second) {
        const Opening& e = opens_[id];
        if (e.deleted || e.len != key.len || !(e.h == key.h) || cells_[find(e.cell)].open) continue;
        found.push_back(id);
      }
      index_.erase(it);
    }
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
    ++dropDelta_[span.pos];
    --dropDelta_[c.end];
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
    const int n = c.next;
    Cell& nx = cells_[n];
    parent_[n] = j;
    c.next = nx.next;
    c.end = nx.end;
    if (nx.open) {
      c.open = true;
    } else {
      const auto& inv = inverseBase();
      Rejoin r;
      r.removed = span.h;
      r.tail = nx.h;
      r.factor = {mulMod(powMod(inv[0], span.len), powMod(kBase[0], nx.len)),
                  mulMod(powMod(inv[1], span.len), powMod(kBase[1], nx.len))};
      c.h = r.apply(c.h);
      c.len = c.len - span.len + nx.len;
      for (int k = c.head; k >= 0; k = opens_[k].next) {
        Opening& e = opens_[k];
        e.h = r.apply(e.h);
        e.len = e.len - span.len + nx.len;
        index_[Key{e.len, e.h}].push_back(k);
      }
    }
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
  std::vector<Cell> cells_;
  std::vector<int> parent_;
  std::vector<Opening> opens_;
  std::unordered_map<Key, std::vector<int>, KeyHasher> index_;
  std::vector<int> dropDelta_;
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

std::string filterBrackets(std::string_view gbkText) {
  std::string text(gbkText);
  const auto& pairs = bracketPairs();
  // Which bracket characters occur at all: deleting never adds one.
  std::vector<bool> present(pairs.size() * 2, false);
  for (std::size_t i = 0; i < text.size(); i += text::charLength(text, i)) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b != '(' && b != ')' && b != '[' && b != ']' && b != '{' && b != '}' && b != '<' && b != '>' &&
        b != 0xA1 && b != 0xA3)
      continue;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      if (startsWith(text, i, pairs[k].open)) present[2 * k] = true;
      if (startsWith(text, i, pairs[k].close)) present[2 * k + 1] = true;
    }
  }
  std::vector<std::size_t> opens, closes;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    if (!present[2 * k] || !present[2 * k + 1]) continue;
    const auto& [open, close] = pairs[k];
    opens.clear();
    closes.clear();
    for (std::size_t i = 0; i < text.size(); i += text::charLength(text, i)) {
      if (text[i] == open[0] && startsWith(text, i, open)) opens.push_back(i);
      else if (text[i] == close[0] && startsWith(text, i, close)) closes.push_back(i);
    }
    if (opens.empty() || closes.empty() || opens.front() > closes.back()) continue;
    text = PairFilter(text, close, opens, closes).run();
  }
  return text;
}

}  // namespace corvanta::stats
