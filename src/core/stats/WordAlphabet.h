#pragma once
// The word characters of the statistics counter, derived from its vocabulary
// (Vocabulary.h): every character of a counted text that is not an ASCII
// digit. A word is a run of digits and word characters; every other character
// is a break that no deletion removes and no match crosses. Both ways of
// counting (the machines of StatisticsCounter.cpp and the word-by-word count
// of WordCounter.cpp) read words with this one alphabet.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace corvanta::stats {

// The most word characters the counters have room for: each keeps the
// characters of a word as bits of a 64-bit set (the machines with the ten
// digits, the ten full-width digits and the break besides).
inline constexpr int kMaxWordChars = 40;

struct WordAlphabet {
  // The word characters as two-byte GBK codes, in the order the vocabulary
  // first uses them (section by section: names, then deleted texts). Each
  // counter makes its own table of them by code, for the symbols it needs.
  std::vector<std::uint16_t> codes;
  int size() const { return static_cast<int>(codes.size()); }
  // Index (1-based) of a two-byte code in `codes`, 0 when it is none of them.
  int indexOf(std::uint16_t code) const;
};

// Made on first use; throws std::logic_error when the vocabulary holds a text
// that checkCountedText rejects or more than kMaxWordChars word characters.
const WordAlphabet& wordAlphabet();

// Throws std::logic_error when a counted text (GBK) could never be found in a
// text the counter reads: an empty text, or one holding a character that is
// neither an ASCII digit nor a two-byte character that can be part of a word
// (a letter, a space or a punctuation mark would be a break inside it; a
// full-width digit is read as an ASCII one, or as a break; a traditional
// character is simplified before counting).
void checkCountedText(std::string_view gbkText);

}  // namespace corvanta::stats
