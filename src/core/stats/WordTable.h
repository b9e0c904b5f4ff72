#pragma once
// Words seen and how often, in a table of bounded size: when it is half full
// every word in it is handed on with its number of occurrences and the table
// starts empty again. A text that repeats a few words hands each on once; a
// text of words that never repeat hands each on as it comes, and the table
// never holds more than a few thousand of them. A word is a run of units
// (bytes of the text, or symbols of a text already read into symbols) between
// two breaks; the table keeps only its place in the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace corvanta::stats {

template <typename Unit, typename Mask>
class WordTable {
 public:
  explicit WordTable(std::size_t units) {
    std::size_t cap = 64;
    while (cap < kMaxSlots && cap * 16 < units) cap <<= 1;
    slots_.assign(cap, Entry{});
  }
  // Adds one occurrence of the word [at, at + len) of `text`; `f(at, len,
  // times, mask)` is called for the words handed on.
  template <typename F>
  void add(const Unit* text, std::uint32_t at, std::uint32_t len, Mask mask, F&& f) {
    const std::uint32_t h = hashOf(text + at, len) | 1u;  // 0 marks a free slot
    const std::size_t m = slots_.size() - 1;
    for (std::size_t i = h & m;; i = (i + 1) & m) {
      Entry& e = slots_[i];
      if (e.hash == 0) {
        e = {at, len, 1, h, mask};
        if (++used_ * 2 >= slots_.size()) flush(f);
        return;
      }
      if (e.hash == h && e.len == len && std::memcmp(text + e.at, text + at, len * sizeof(Unit)) == 0) {
        ++e.times;
        return;
      }
    }
  }
  template <typename F>
  void flush(F&& f) {
    if (used_ == 0) return;
    for (Entry& e : slots_) {
      if (e.hash == 0) continue;
      f(e.at, e.len, e.times, e.mask);
      e = Entry{};
    }
    used_ = 0;
  }

 private:
  static_assert(sizeof(Unit) == 1, "words are hashed as bytes");
  static constexpr std::size_t kMaxSlots = 8192;
  struct Entry {
    std::uint32_t at = 0, len = 0, times = 0, hash = 0;
    Mask mask = 0;
  };
  static std::uint32_t hashOf(const Unit* p, std::size_t n) {
    std::uint64_t h = n * 0x9E3779B97F4A7C15ULL;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t x;
      std::memcpy(&x, p + i, 8);
      h = (h ^ x) * 0xBF58476D1CE4E5B9ULL;
      h ^= h >> 31;
    }
    std::uint64_t x = 0;
    std::memcpy(&x, p + i, n - i);
    h = (h ^ x) * 0x94D049BB133111EBULL;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h >> 32);
  }
  std::vector<Entry> slots_;
  std::size_t used_ = 0;
};

}  // namespace corvanta::stats
