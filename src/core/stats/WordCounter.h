#pragma once
// The statistics counter's second way of counting, word by word: for the
// sections whose counting machines (CountingMachine.h) a text would make grow
// past their budget, such as a giant word of random tokens. A word is a run of
// the characters the counted texts are made of; a word that comes back is
// counted once and weighed by how often it occurs.
#include <cstdint>
#include <string>
#include <vector>

#include "stats/SectionSet.h"

namespace corvanta::stats {

// Counters of the number section: 1..49 the two-digit numbers read, and from
// here on one per token of the expansion table (how often it was replaced).
inline constexpr int kTokenCounters = 50;

struct WordCounts {
  std::vector<long long> numbers;                // the number section's counters
  std::vector<std::vector<long long>> sections;  // per class section, per name
};

// Counts the sections `wanted` of the simplified working text `work`.
void countByWords(const std::string& work, SectionSet wanted, WordCounts& out);

// A word of a text, [at, at + len), and how often it occurs.
struct WeighedWord {
  std::uint32_t at, len, times;
};
// Counts the sections `wanted` of the given words of `text` (simplified GBK,
// each word only digits, word characters and full-width digits), as
// countByWords counts them in a text: what a counting machine that gave up
// left to count.
void countWords(const std::string& text, const std::vector<WeighedWord>& words, SectionSet wanted, WordCounts& out);

}  // namespace corvanta::stats
