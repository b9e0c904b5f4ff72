/*
 * Collects the distinct two-byte characters of every counted text and expansion token into the
 * word alphabet, in the order they are first used. Each character is checked by refusal(), and a
 * rejected text throws std::logic_error naming the text in UTF-8. checkCountedText applies the
 * same check to one text.
 */
#include "stats/WordAlphabet.h"

#include <string>

#include "stats/TextForms.h"
#include "stats/Vocabulary.h"
#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

[[noreturn]] void reject(std::string_view gbkText, const char* why) {
  throw std::logic_error("counted text \"" + text::utf8(gbkText) + "\": " + why);
}

std::uint16_t codeAt(std::string_view s, std::size_t i) {
  // The pair is read as a big-endian code; callers make sure i + 1 is in range.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]));
}

// Why a character at `i` of a counted text can be no part of a word, or null.
const char* refusal(std::string_view gbkText, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(gbkText[i]);
  if (b0 >= '0' && b0 <= '9') return nullptr;
  // This catches a non-digit single byte, or a lead byte that ends the text.
  if (!text::isLeadByte(b0) || i + 1 >= gbkText.size())
    return "a character other than a digit or a Chinese character would break the word";
  const std::string_view c = gbkText.substr(i, 2);
  if (hasFullWidthForms(c)) return "a full-width form is read as its ASCII character";
  // A character that simplification changes can never be present after the counter simplifies.
  if (toSimplified(c) != c) return "a traditional character is simplified before counting";
  return nullptr;
}

// Adds the characters of a counted text, each checked the first time it comes.
void addCharacters(WordAlphabet& a, std::string_view gbkText) {
  if (gbkText.empty()) reject(gbkText, "empty");
  for (std::size_t i = 0; i < gbkText.size();) {
    const bool twoBytes = text::isLeadByte(gbkText[i]) && i + 1 < gbkText.size();
    // A code already in the alphabet passed these checks once, so only single bytes and new codes
    // are checked.
    if (!twoBytes || !a.indexOf(codeAt(gbkText, i))) {
      if (const char* why = refusal(gbkText, i)) reject(gbkText, why);
    }
    if (!twoBytes) {
      ++i;
      continue;
    }
    const std::uint16_t code = codeAt(gbkText, i);
    i += 2;
    if (a.indexOf(code)) continue;
    // The 41st distinct character throws.
    if (a.size() == kMaxWordChars) reject(gbkText, "one word character more than the counters have room for");
    a.codes.push_back(code);
  }
}

}  // namespace

int WordAlphabet::indexOf(std::uint16_t code) const {
  for (std::size_t k = 0; k < codes.size(); ++k)
    if (codes[k] == code) return static_cast<int>(k) + 1;
  return 0;
}

void checkCountedText(std::string_view gbkText) {
  if (gbkText.empty()) reject(gbkText, "empty");
  // A lead byte steps two bytes; a lead byte that ends the text is refused because i + 1 reaches
  // the size.
  for (std::size_t i = 0; i < gbkText.size(); i += text::isLeadByte(gbkText[i]) ? 2 : 1)
    if (const char* why = refusal(gbkText, i)) reject(gbkText, why);
}

const WordAlphabet& wordAlphabet() {
  static const WordAlphabet alphabet = [] {
    WordAlphabet a;
    for (const auto& s : classSections())
      for (const auto* texts : {&s.names, &s.deleted, &s.countedThenDeleted})
        for (const auto& t : *texts) addCharacters(a, t);
    for (const auto& e : expansions()) addCharacters(a, e.token);
    return a;
  }();
  return alphabet;
}

}  // namespace corvanta::stats
