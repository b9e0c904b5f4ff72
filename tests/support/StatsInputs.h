#pragma once
// Inputs for the statistics counter that a user can produce by typing, pasting
// or pressing the token buttons, including the worst ones for its speed
// (nested, unclosed, endless lines). Each kind is made at any size, so the
// benchmarks use them at megabytes and the differential test at a few
// kilobytes. GBK bytes, CR LF line breaks.
#include <cstddef>
#include <string>
#include <vector>

namespace corvanta::testing {

enum class StatsInput {
  Composed,               // tokens and numbers as the buttons write them, "01 红单 3余1 "
  DrawLines,              // pasted draw lines, each with its own period "(2018001期) 05 12 ... 狗"
  Forum,                  // forum-like Chinese text: sentences, periods, traditional and full-width forms
  OneCharWord,            // one giant word of one repeated character
  MixedWord,              // one giant word of every token run together, no separator
  DeepNesting,            // nests of depth 64, one after the other
  NestedPairs,            // all 14 bracket pairs nested inside each other, repeated
  OneNest,                // "((((...05...))))": one nest over the whole text
  BracketRun,             // "(x)((x)((x)...": each span opens one more bracket than it closes
  Chain,                  // "(特码) 05" then period lines each with "(特码)", one bracket left open until the end
  UnclosedBlock,          // P + "(" * m + P with P = "(0)(1)...(m-1)": a block of unclosed brackets between repeats
  DrawLinesTwice,         // draw lines pasted twice with a block between whose ")" is missing
  Ladder,                 // nests of depth 1, 2, 3, ... one after the other: "()(())((()))..."
  LadderWide,             // the same with the two-byte pair: "【】【【】】..."
  LadderX,                // the same with a letter inside: "(x)((x))(((x)))..."
  OpenerRun,              // "(0)" + "(" * m + "0)": one long run of opening brackets between two short groups
  GappedOpenerRun,        // "(0)" + ("(" + 40 letters) * m + "0)": the same run, text between its brackets
  DistinctWords,          // "123456合 ": six random digits then 合, every word a new one
  ShortWords,             // short random words of 合尾头余段单双 and digits, space-separated
  TokenWord,              // one giant word of random class tokens, no separator
  RandomCharWord,         // one giant word of random word characters and digits
  DrawLinesNoisyEnd,      // draw lines, then a word of random tokens at the very end (a twentieth of the text)
  LongSpanOpenerRun,      // "(" + letters + ")" (half the text), then OpenerRun: a span as long as the run
  DigitSuffixWord,        // one giant word of random digits and 合尾头单双 (digits three times as often)
  FallingDigitsWord,      // one giant word of runs 9..0, each digit left out, alone or followed by 合
  TokenWordFallingEnd,    // TokenWord whose last twentieth is FallingDigitsWord, run on as one word
  DigitSuffixFallingEnd,  // DigitSuffixWord whose last twentieth is FallingDigitsWord, run on as one word
};

struct StatsInputKind {
  StatsInput kind;
  const char* name;  // for benchmark and test labels
};

const std::vector<StatsInputKind>& statsInputKinds();

// An input of the kind of about `bytes` bytes (never less, at most a line more).
std::string makeStatsInput(StatsInput kind, std::size_t bytes);

}  // namespace corvanta::testing
