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
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]));
}

void addCharacters(WordAlphabet& a, std::string_view gbkText) {
  checkCountedText(gbkText);
  for (std::size_t i = 0; i < gbkText.size();) {
    if (!text::isLeadByte(gbkText[i])) {
      ++i;
      continue;
    }
    const std::uint16_t code = codeAt(gbkText, i);
    i += 2;
    if (a.index[code]) continue;
    if (a.size() == kMaxWordChars) reject(gbkText, "one word character more than the counters have room for");
    a.codes.push_back(code);
    a.index[code] = static_cast<std::uint8_t>(a.size());
  }
}

}  // namespace

void checkCountedText(std::string_view gbkText) {
  if (gbkText.empty()) reject(gbkText, "empty");
  for (std::size_t i = 0; i < gbkText.size();) {
    const auto b0 = static_cast<unsigned char>(gbkText[i]);
    if (b0 >= '0' && b0 <= '9') {
      ++i;
      continue;
    }
    if (!text::isLeadByte(b0) || i + 1 >= gbkText.size())
      reject(gbkText, "a character other than a digit or a Chinese character would break the word");
    const std::string_view c = gbkText.substr(i, 2);
    if (hasFullWidthForms(c)) reject(gbkText, "a full-width form is read as its ASCII character");
    if (toSimplified(c) != c) reject(gbkText, "a traditional character is simplified before counting");
    i += 2;
  }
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
