#include "StatsInputs.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "stats/Vocabulary.h"
#include "text/Gbk.h"

namespace corvanta::testing {
namespace {

using text::gbk;
using text::twoDigits;

const char* const kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};

std::string period(long k) {
  return std::to_string(1993 + k / 150) + std::to_string(1000 + k % 150).substr(1) + gbk("期");
}

std::string composed(std::size_t bytes) {
  std::vector<std::string> tokens;
  for (int n = 1; n <= 49; ++n) tokens.push_back(twoDigits(n));
  for (const auto& e : stats::expansions()) tokens.push_back(e.token);
  std::mt19937 rng(1);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  std::string s;
  while (s.size() < bytes) s += tokens[pick(rng)] + " ";
  return s;
}

std::string drawLine(std::mt19937& rng, long k) {
  std::uniform_int_distribution<int> number(1, 49);
  std::string line = "(" + period(k) + ") ";
  for (int i = 0; i < 6; ++i) line += twoDigits(number(rng)) + " ";
  return line + "+ " + twoDigits(number(rng)) + " " + gbk(kAnimals[number(rng) % 12]) + "\r\n";
}

std::string drawLines(std::size_t bytes) {
  std::mt19937 rng(2);
  std::string s;
  for (long k = 0; s.size() < bytes; ++k) s += drawLine(rng, k);
  return s;
}

std::string forum(std::size_t bytes) {
  // clang-format off
  const char* const phrases[] = {
      "今期看好", "上期开了", "本人觉得", "大家参考一下，", "（仅供参考）", "【精准推荐】", "特码", "平码",
      "龍", "馬", "雞", "豬", "紅波", "綠波", "藍波", "單", "雙", "頭", "餘", "红单", "蓝双", "合大", "小尾",
      "３余１", "０５", "１２", "肖", "家禽", "野兽", "，", "。", "！", "？", "\r\n", " ", "　", "《心水》",
      "第", "期", "→", "★", "杀", "码", "稳", "中", "不中", "不错", "回复", "楼主", "谢谢"};
  // clang-format on
  std::mt19937 rng(3);
  std::uniform_int_distribution<std::size_t> pickPhrase(0, std::size(phrases) - 1);
  std::uniform_int_distribution<int> number(1, 49), what(0, 9);
  std::string s;
  for (long k = 0; s.size() < bytes; ++k) {
    switch (what(rng)) {
      case 0: s += "(" + period(k) + ")"; break;
      case 1: s += twoDigits(number(rng)) + " "; break;
      case 2: s += gbk(kAnimals[number(rng) % 12]); break;
      default: s += gbk(phrases[pickPhrase(rng)]);
    }
  }
  return s;
}

std::string repeatTo(const std::string& unit, std::size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

std::string mixedWordUnit() {
  std::vector<std::string> tokens;
  for (const auto& e : stats::expansions()) tokens.push_back(e.token);
  for (int n = 1; n <= 49; n += 7) tokens.push_back(twoDigits(n));
  std::shuffle(tokens.begin(), tokens.end(), std::mt19937(4));
  std::string unit;
  for (const auto& t : tokens) unit += t;
  return unit;
}

std::string deepNesting(std::size_t bytes) {
  std::string unit;
  for (int d = 0; d < 64; ++d) unit += "(" + twoDigits(d % 49 + 1);
  for (int d = 0; d < 64; ++d) unit += ")";
  return repeatTo(unit + gbk(" 红单 05\r\n"), bytes);
}

std::string nestedPairs(std::size_t bytes) {
  const char* const opens[] = {"【", "（", "〔", "(", "[", "{", "<", "《", "〖", "〈", "［", "｛", "「", "『"};
  const char* const closes[] = {"』", "」", "｝", "］", "〉", "〗", "》", ">", "}", "]", ")", "〕", "）", "】"};
  std::string unit;
  for (const char* o : opens) unit += gbk(o) + "01 ";
  unit += gbk("红单");
  for (const char* c : closes) unit += gbk(c) + "02 ";
  return repeatTo(unit + "\r\n", bytes);
}

std::string oneNest(std::size_t bytes) {
  const std::size_t half = bytes > 4 ? (bytes - 2) / 2 : 1;
  return std::string(half, '(') + "05" + std::string(half, ')');
}

std::string bracketRun(std::size_t bytes) { return "(x)" + repeatTo("((x)", bytes) + "z)"; }

std::string chain(std::size_t bytes) {
  std::string s = gbk("(特码) 05\r\n");
  for (int k = 1; s.size() < bytes; ++k)
    s += gbk("(第") + std::to_string(k) + gbk("期 (特码) ") + twoDigits(k % 49 + 1) + gbk(" 鼠\r\n");
  return s + ")";
}

std::string unclosedBlock(std::size_t bytes) {
  // |P| is about 5.9 bytes per bracket pair at these sizes; solve for m.
  std::size_t m = 1;
  auto sizeFor = [](std::size_t m) {
    std::size_t p = 0;
    for (std::size_t i = 0; i < m; ++i) p += 2 + std::to_string(i).size();
    return 2 * p + m;
  };
  while (sizeFor(m * 2) < bytes) m *= 2;
  std::size_t lo = m, hi = m * 2;
  while (lo + 1 < hi) {
    const std::size_t mid = (lo + hi) / 2;
    (sizeFor(mid) < bytes ? lo : hi) = mid;
  }
  m = hi;
  std::string p;
  for (std::size_t i = 0; i < m; ++i) p += "(" + std::to_string(i) + ")";
  return p + std::string(m, '(') + p;
}

std::string drawLinesTwice(std::size_t bytes) {
  const std::string lines = drawLines(bytes * 2 / 5);
  std::string block;
  std::mt19937 rng(5);
  for (long k = 0; block.size() < bytes / 5; ++k) {
    std::string line = drawLine(rng, k);
    line.erase(line.find(')'), 1);
    block += line;
  }
  return lines + block + lines;
}

std::string ladder(std::size_t bytes, const std::string& open, const std::string& close, const std::string& inside) {
  std::string s;
  for (std::size_t depth = 1; s.size() < bytes; ++depth) {
    for (std::size_t d = 0; d < depth; ++d) s += open;
    s += inside;
    for (std::size_t d = 0; d < depth; ++d) s += close;
  }
  return s;
}

std::string openerRun(std::size_t bytes, const std::string& between) {
  std::string s = "(0)";
  const std::string unit = "(" + between;
  while (s.size() + 2 < bytes) s += unit;
  return s + "0)";
}

// A span as long as the run of opening brackets after it: the bracket filter
// looks up no text longer than the longest span taken as a span's tail, and
// this one leaves every tail of the run to be looked up.
std::string longSpanOpenerRun(std::size_t bytes) {
  std::string s = "(" + std::string(bytes / 2, 'a') + ")";
  return s + openerRun(bytes - std::min(bytes, s.size()), "");
}

// Words of `length` characters drawn from `chars`, each followed by a space.
std::string randomWords(std::size_t bytes, const std::vector<std::string>& chars, int minLength, int maxLength,
                        unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
  std::uniform_int_distribution<int> length(minLength, maxLength);
  std::string s;
  while (s.size() < bytes) {
    for (int k = length(rng); k > 0; --k) s += chars[pick(rng)];
    s += ' ';
  }
  return s;
}

std::string distinctWords(std::size_t bytes) {
  std::mt19937 rng(6);
  std::uniform_int_distribution<int> digit(0, 999999);
  const std::string he = gbk("合");
  std::string s;
  char six[8];
  while (s.size() < bytes) {
    std::snprintf(six, sizeof six, "%06d", digit(rng));
    s += six + he + " ";
  }
  return s;
}

std::vector<std::string> charsOf(const char* utf8Chars, bool digits) {
  std::vector<std::string> v;
  const std::string g = gbk(utf8Chars);
  for (std::size_t i = 0; i + 1 < g.size(); i += 2) v.push_back(g.substr(i, 2));
  if (digits)
    for (char c = '0'; c <= '9'; ++c) v.push_back(std::string(1, c));
  return v;
}

// One giant word: pieces drawn at random from `pieces` and run together.
std::string randomRun(std::size_t bytes, const std::vector<std::string>& pieces, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string s;
  while (s.size() < bytes) s += pieces[pick(rng)];
  return s;
}

std::string tokenWord(std::size_t bytes) {
  std::vector<std::string> tokens;
  for (const auto& e : stats::expansions()) tokens.push_back(e.token);
  for (int n = 1; n <= 49; ++n) tokens.push_back(twoDigits(n));
  return randomRun(bytes, tokens, 8);
}

// Digits and the characters that follow them in the tokens of 合数统计 and
// 头数统计, run together: each stage that deletes one of "0合尾".."9合尾"
// holds back its own digit, so what the stages hold together follows the
// last digits read, and the machines of those sections meet a new state
// long after the others have settled.
std::string digitSuffixWord(std::size_t bytes) {
  auto chars = charsOf("合尾头单双", true);
  for (char c = '0'; c <= '9'; ++c) chars.insert(chars.end(), 2, std::string(1, c));
  return randomRun(bytes, chars, 10);
}

// Runs of falling digits, each digit left out, alone or followed by 合: a
// stage deleting "d合尾" keeps "d合" back while the smaller digits after it
// go to the stages before it, so after a run the ten stages of 合数统计 may
// hold their digit, their digit and 合, or nothing, in any of 3^10
// combinations: more than its machine can make states for, and much of the
// text is read off the states it made.
std::string fallingDigitsWord(std::size_t bytes) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pick(0, 2);
  const std::string he = gbk("合");
  std::string s;
  while (s.size() < bytes) {
    for (char c = '9'; c >= '0'; --c) {
      const int k = pick(rng);
      if (k == 0) continue;
      s += c;
      if (k == 2) s += he;
    }
  }
  return s;
}

std::string randomCharWord(std::size_t bytes) {
  const auto chars = charsOf("鼠牛虎兔龙蛇马羊猴鸡狗猪金木水火土尾红绿蓝单双大小合头段余", true);
  return randomRun(bytes, chars, 9);
}

}  // namespace

const std::vector<StatsInputKind>& statsInputKinds() {
  static const std::vector<StatsInputKind> kinds = {
      {StatsInput::Composed, "composed_tokens"},
      {StatsInput::DrawLines, "draw_lines"},
      {StatsInput::Forum, "forum_text"},
      {StatsInput::OneCharWord, "one_char_word"},
      {StatsInput::MixedWord, "mixed_word"},
      {StatsInput::DeepNesting, "deep_nesting_64"},
      {StatsInput::NestedPairs, "nested_14_pairs"},
      {StatsInput::OneNest, "one_nest"},
      {StatsInput::BracketRun, "bracket_run"},
      {StatsInput::Chain, "chain"},
      {StatsInput::UnclosedBlock, "unclosed_block"},
      {StatsInput::DrawLinesTwice, "draw_lines_twice"},
      {StatsInput::Ladder, "ladder"},
      {StatsInput::LadderWide, "ladder_wide"},
      {StatsInput::LadderX, "ladder_x"},
      {StatsInput::OpenerRun, "opener_run"},
      {StatsInput::GappedOpenerRun, "gapped_opener_run"},
      {StatsInput::DistinctWords, "distinct_words"},
      {StatsInput::ShortWords, "short_words"},
      {StatsInput::TokenWord, "token_word"},
      {StatsInput::RandomCharWord, "random_char_word"},
      {StatsInput::DrawLinesNoisyEnd, "draw_lines_noisy_end"},
      {StatsInput::LongSpanOpenerRun, "long_span_opener_run"},
      {StatsInput::DigitSuffixWord, "digit_suffix_word"},
      {StatsInput::FallingDigitsWord, "falling_digits_word"},
      {StatsInput::TokenWordFallingEnd, "token_word_falling_end"},
      {StatsInput::DigitSuffixFallingEnd, "digit_suffix_falling_end"},
  };
  return kinds;
}

std::string makeStatsInput(StatsInput kind, std::size_t bytes) {
  switch (kind) {
    case StatsInput::Composed: return composed(bytes);
    case StatsInput::DrawLines: return drawLines(bytes);
    case StatsInput::Forum: return forum(bytes);
    case StatsInput::OneCharWord: return repeatTo(gbk("红"), bytes);
    case StatsInput::MixedWord: return repeatTo(mixedWordUnit(), bytes);
    case StatsInput::DeepNesting: return deepNesting(bytes);
    case StatsInput::NestedPairs: return nestedPairs(bytes);
    case StatsInput::OneNest: return oneNest(bytes);
    case StatsInput::BracketRun: return bracketRun(bytes);
    case StatsInput::Chain: return chain(bytes);
    case StatsInput::UnclosedBlock: return unclosedBlock(bytes);
    case StatsInput::DrawLinesTwice: return drawLinesTwice(bytes);
    case StatsInput::Ladder: return ladder(bytes, "(", ")", "");
    case StatsInput::LadderWide: return ladder(bytes, gbk("【"), gbk("】"), "");
    case StatsInput::LadderX: return ladder(bytes, "(", ")", "x");
    case StatsInput::OpenerRun: return openerRun(bytes, "");
    case StatsInput::GappedOpenerRun: return openerRun(bytes, "abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    case StatsInput::DistinctWords: return distinctWords(bytes);
    case StatsInput::ShortWords: return randomWords(bytes, charsOf("合尾头余段单双", true), 1, 5, 10);
    case StatsInput::TokenWord: return tokenWord(bytes);
    case StatsInput::RandomCharWord: return randomCharWord(bytes);
    case StatsInput::DrawLinesNoisyEnd: return drawLines(bytes - bytes / 20) + tokenWord(bytes / 20);
    case StatsInput::LongSpanOpenerRun: return longSpanOpenerRun(bytes);
    case StatsInput::DigitSuffixWord: return digitSuffixWord(bytes);
    case StatsInput::FallingDigitsWord: return fallingDigitsWord(bytes);
    // The machines read the giant word of tokens within their budgets (the
    // sections that delete or replace each alone); at its end the falling
    // digits make 合数统计's machine give up, after it has read almost all of
    // the text, and that section is counted again from the start, word by word.
    case StatsInput::TokenWordFallingEnd: return tokenWord(bytes - bytes / 20) + fallingDigitsWord(bytes / 20);
    // The same after a giant word of digits and 合尾头单双: 合数统计's machine has
    // read most of the text past its budget when the falling digits make it
    // give up.
    case StatsInput::DigitSuffixFallingEnd: return digitSuffixWord(bytes - bytes / 20) + fallingDigitsWord(bytes / 20);
  }
  return {};
}

}  // namespace corvanta::testing
