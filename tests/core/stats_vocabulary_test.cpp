// The statistics counter's vocabulary and the word alphabet derived from it:
// a counted text that holds a character no word can hold would never be
// found, so the alphabet refuses it when it is made.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/NumberModel.h"
#include "stats/Vocabulary.h"
#include "stats/WordAlphabet.h"
#include "text/Gbk.h"

namespace {

using namespace corvanta;
using text::gbk;

TEST(WordAlphabet, RefusesCountedTextsNoWordCanHold) {
  struct Case {
    const char* utf8;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"红单", true},    {"11合", true}, {"3余0", true}, {"0头双", true}, {"", false},  // nothing to find
      {"A尾", false},                                                                   // a letter is a break
      {"红 单", false},                                                                 // so is a space
      {"红-单", false},                                                                 // and a punctuation mark
      {"１尾", false},    // full-width digits are read as ASCII ones
      {"红　单", false},  // the ideographic space is read as a space
      {"龍", false},      // the text is simplified before it is counted
      {"馬單", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    if (c.accepted) {
      EXPECT_NO_THROW(stats::checkCountedText(gbk(c.utf8)));
    } else {
      EXPECT_THROW(stats::checkCountedText(gbk(c.utf8)), std::logic_error);
    }
  }
  // A lead byte at the end of a text is half a character.
  EXPECT_THROW(stats::checkCountedText(gbk("红") + "\x81"), std::logic_error);
}

// Every character of every text the counter deletes, replaces or counts is a
// digit or a word character, for the tokens of every table year too.
TEST(WordAlphabet, HoldsEveryCharacterOfTheVocabulary) {
  const auto& alphabet = stats::wordAlphabet();
  EXPECT_LE(alphabet.size(), stats::kMaxWordChars);
  EXPECT_EQ(stats::classSections().size(), stats::kClassSectionCount);
  auto expectWordCharacters = [&alphabet](const std::string& t) {
    SCOPED_TRACE(text::utf8(t));
    EXPECT_NO_THROW(stats::checkCountedText(t));
    for (std::size_t i = 0; i < t.size();) {
      if (t[i] >= '0' && t[i] <= '9') {
        ++i;
        continue;
      }
      const auto code = static_cast<unsigned char>(t[i]) << 8 | static_cast<unsigned char>(t[i + 1]);
      EXPECT_NE(alphabet.indexOf(static_cast<std::uint16_t>(code)), 0);
      i += 2;
    }
  };
  for (const auto& s : stats::classSections())
    for (const auto* texts : {&s.names, &s.deleted, &s.countedThenDeleted})
      for (const auto& t : *texts) expectWordCharacters(t);
  for (int year : {1993, 2018, 2025})
    for (const auto& e : stats::expansions(model::numberTable(year))) expectWordCharacters(e.token);
}

}  // namespace
