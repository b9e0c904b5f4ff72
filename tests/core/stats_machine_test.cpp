// The counting machine: a chain of delete, replace and count stages read in
// one pass gives what the stages give one after the other on the whole text,
// also past its budget of moves, when it makes no new state.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "stats/CountingMachine.h"

namespace {

using corvanta::stats::CountingMachine;
using corvanta::stats::CountingRule;
using corvanta::stats::RuleStage;
using K = RuleStage::Kind;
using Texts = std::vector<std::vector<std::uint8_t>>;

// Symbols as letters: 'a' is 1, 'b' 2, ...; a space is a break.
std::vector<std::uint8_t> sym(const std::string& s) {
  std::vector<std::uint8_t> v;
  for (char c : s) v.push_back(c == ' ' ? 0 : static_cast<std::uint8_t>(c - 'a' + 1));
  return v;
}

// The stages one after the other on the whole text, as the counter's rules
// are stated: each deletion (or replacement by a break) scans the text as the
// stage before left it, left to right, never overlapping.
std::vector<long long> stepByStep(const CountingRule& rule, const std::vector<std::uint8_t>& text) {
  std::vector<long long> counts(static_cast<std::size_t>(rule.counters), 0);
  std::vector<std::uint8_t> t = text;
  for (const auto& st : rule.stages) {
    std::vector<std::uint8_t> out;
    for (std::size_t r = 0; r < t.size();) {
      int found = -1;
      for (std::size_t k = 0; k < st.texts.size() && found < 0; ++k) {
        const auto& x = st.texts[k];
        if (r + x.size() <= t.size() && std::equal(x.begin(), x.end(), t.begin() + static_cast<std::ptrdiff_t>(r)))
          found = static_cast<int>(k);
      }
      if (found < 0 || st.kind == K::Count) {
        if (found >= 0) ++counts[static_cast<std::size_t>(st.counters[static_cast<std::size_t>(found)])];
        if (found >= 0 && st.kind == K::Count) {
          // A counted occurrence is skipped as a whole by the count's scan,
          // but stays in the text.
          const auto& x = st.texts[static_cast<std::size_t>(found)];
          out.insert(out.end(), x.begin(), x.end());
          r += x.size();
          continue;
        }
        out.push_back(t[r++]);
        continue;
      }
      if (st.kind == K::Replace) {
        ++counts[static_cast<std::size_t>(st.counters[static_cast<std::size_t>(found)])];
        out.push_back(0);
      }
      r += st.texts[static_cast<std::size_t>(found)].size();
    }
    t = std::move(out);
  }
  return counts;
}

std::vector<long long> byMachine(const CountingRule& rule, const std::vector<std::uint8_t>& text,
                                 std::size_t budget = 100000) {
  std::vector<std::uint8_t> identity(256);
  for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<std::uint8_t>(i);
  CountingMachine m(rule, budget);
  // Words between breaks, as the counter hands them on.
  std::size_t from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i]) continue;
    EXPECT_TRUE(m.readWord(text.data() + from, i - from, identity.data(), 1));
    from = i + 1;
  }
  std::vector<long long> counts(static_cast<std::size_t>(rule.counters), 0);
  m.finish(counts);
  return counts;
}

CountingRule joinsRule() {
  // Deleting "ab" joins what was around it: "aabb" holds a second "ab" then,
  // which the next stage deletes; "ba" made by both deletions is counted.
  CountingRule r;
  r.width = 4;
  r.counters = 3;
  r.stages.emplace_back(K::Delete, Texts{sym("ab")}, std::vector<int>{});
  r.stages.emplace_back(K::Delete, Texts{sym("cab")}, std::vector<int>{});
  r.stages.emplace_back(K::Count, Texts{sym("ba")}, std::vector{0});
  r.stages.emplace_back(K::Count, Texts{sym("a")}, std::vector{1});
  r.stages.emplace_back(K::Count, Texts{sym("cc")}, std::vector{2});
  return r;
}

TEST(CountingMachine, GivesWhatTheStagesGiveOneAfterTheOther) {
  const CountingRule rule = joinsRule();
  for (const char* text : {"aabb", "cabab", "ccaabbb", "bcaabba", "ccc", "ab ab", "b a", "caabbb acb", ""})
    EXPECT_EQ(byMachine(rule, sym(text)), stepByStep(rule, sym(text))) << text;
  EXPECT_EQ(byMachine(rule, sym("bcaabba")), (std::vector<long long>{1, 1, 0}));

  // Random texts over the rule's letters and breaks.
  std::mt19937 rng(26);
  std::uniform_int_distribution<int> letter(0, 3);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> text(static_cast<std::size_t>(i % 40));
    for (auto& c : text) c = static_cast<std::uint8_t>(letter(rng));
    ASSERT_EQ(byMachine(rule, text), stepByStep(rule, text)) << i;
    // With a few moves only, most of the text is read off the states made.
    ASSERT_EQ(byMachine(rule, text, 4), stepByStep(rule, text)) << i;
  }
}

TEST(CountingMachine, ReplacesSeveralTextsThatCannotOverlapInOneStage) {
  CountingRule rule;
  rule.width = 5;
  rule.counters = 4;
  rule.stages.emplace_back(K::Replace, Texts{sym("ab"), sym("cd"), sym("cad")}, std::vector{0, 1, 2});
  rule.stages.emplace_back(K::Replace, Texts{sym("b"), sym("d")}, std::vector{3, 3});
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> letter(0, 4);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> text(static_cast<std::size_t>(i % 30));
    for (auto& c : text) c = static_cast<std::uint8_t>(letter(rng));
    ASSERT_EQ(byMachine(rule, text), stepByStep(rule, text)) << i;
    ASSERT_EQ(byMachine(rule, text, 3), stepByStep(rule, text)) << i;
  }
}

TEST(CountingMachine, MakesNoStatePastItsBudget) {
  const CountingRule rule = joinsRule();
  std::vector<std::uint8_t> identity(256);
  for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<std::uint8_t>(i);
  const auto word = sym("cabcabcaabbcc");
  // Past its budget, the machine counts what was read off its states once,
  // weighed by how often the word occurs, and makes no state.
  CountingMachine small(rule, 3);
  ASSERT_TRUE(small.readWord(word.data(), word.size(), identity.data(), 1));
  const std::size_t smallStates = small.states();
  EXPECT_LE(smallStates, 4u);
  ASSERT_TRUE(small.readWord(word.data(), word.size(), identity.data(), 2));
  EXPECT_EQ(small.states(), smallStates);
  std::vector<long long> smallCounts(3, 0);
  small.finish(smallCounts);
  // Allowed no step off its states, it gives up instead.
  CountingMachine noSteps(rule, 3, nullptr, 0);
  EXPECT_FALSE(noSteps.readWord(word.data(), word.size(), identity.data(), 1));
  std::vector<long long> once = stepByStep(rule, word);
  for (auto& c : once) c *= 3;
  EXPECT_EQ(smallCounts, once);
  // With enough budget the same word, read again, makes no new move.
  CountingMachine enough(rule, 1000);
  ASSERT_TRUE(enough.readWord(word.data(), word.size(), identity.data(), 1));
  const std::size_t states = enough.states();
  EXPECT_GT(states, smallStates);
  ASSERT_TRUE(enough.readWord(word.data(), word.size(), identity.data(), 2));
  EXPECT_EQ(enough.states(), states);
  std::vector<long long> counts(3, 0);
  enough.finish(counts);
  EXPECT_EQ(counts, once);
  // Kept for another text, it reads the word without a move to spare and
  // counts only what it read since.
  enough.renew(0, nullptr, 0);
  ASSERT_TRUE(enough.readWord(word.data(), word.size(), identity.data(), 1));
  std::vector<long long> again(3, 0);
  enough.finish(again);
  EXPECT_EQ(again, stepByStep(rule, word));
}

}  // namespace

namespace {

TEST(MachineProduct, ReadsAsItsMachinesAndHandsOnWhenItsBudgetRunsOut) {
  using corvanta::stats::MachineProduct;
  const CountingRule a = joinsRule();
  CountingRule b;
  b.width = 4;
  b.counters = 2;
  b.stages.emplace_back(K::Delete, Texts{sym("ca")}, std::vector<int>{});
  b.stages.emplace_back(K::Count, Texts{sym("cb")}, std::vector{0});
  b.stages.emplace_back(K::Count, Texts{sym("b")}, std::vector{1});
  std::vector<std::uint8_t> identity(256);
  for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<std::uint8_t>(i);

  std::mt19937 rng(11);
  std::uniform_int_distribution<int> letter(1, 3), length(1, 12);
  std::vector<std::vector<std::uint8_t>> words(400);
  for (auto& w : words) {
    w.resize(static_cast<std::size_t>(length(rng)));
    for (auto& c : w) c = static_cast<std::uint8_t>(letter(rng));
  }
  // Alone, each machine reads every word.
  CountingMachine aloneA(a, 100000), aloneB(b, 100000);
  for (const auto& w : words) {
    ASSERT_TRUE(aloneA.readWord(w.data(), w.size(), identity.data(), 2));
    ASSERT_TRUE(aloneB.readWord(w.data(), w.size(), identity.data(), 2));
  }
  std::vector<long long> expectedA(3, 0), expectedB(2, 0);
  aloneA.finish(expectedA);
  aloneB.finish(expectedB);
  // As one, until the product's budget (or a machine's) runs out; then alone,
  // past their own budget when it ran out.
  for (const auto& [budget, partBudget] :
       {std::pair<std::size_t, std::size_t>{100000, 100000}, {40, 100000}, {100000, 30}}) {
    CountingMachine partA(a, partBudget), partB(b, partBudget);
    auto product =
        std::make_unique<MachineProduct>(std::vector<CountingMachine*>{&partA, &partB},
                                         std::vector<const std::uint8_t*>{identity.data(), identity.data()}, 4, budget);
    bool ranOut = false;
    for (const auto& w : words) {
      if (product && product->readWord(w.data(), w.size(), 2)) continue;
      if (product) {
        product->handOn();
        product.reset();
        ranOut = true;
      }
      ASSERT_TRUE(partA.readWord(w.data(), w.size(), identity.data(), 2));
      ASSERT_TRUE(partB.readWord(w.data(), w.size(), identity.data(), 2));
    }
    if (product) product->handOn();
    EXPECT_EQ(ranOut, budget < 1000 || partBudget < 1000);
    std::vector<long long> countsA(3, 0), countsB(2, 0);
    partA.finish(countsA);
    partB.finish(countsB);
    EXPECT_EQ(countsA, expectedA) << budget;
    EXPECT_EQ(countsB, expectedB) << budget;
  }
}

}  // namespace
