#include "stats/StatisticsCounter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/NumberModel.h"
#include "stats/BracketFilter.h"
#include "stats/CountingMachine.h"
#include "stats/SectionSet.h"
#include "stats/TextForms.h"
#include "stats/Vocabulary.h"
#include "stats/WordAlphabet.h"
#include "stats/WordCounter.h"
#include "stats/WordTable.h"
#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

// The map of the whole pipeline, with where each rule lives, is
// docs/statistics-engine.md.
//
// Counting works on "words": runs of the characters any counted text is made
// of (digits and the word characters of WordAlphabet.h). Every other
// character is a break that no deletion removes and no match crosses, so each
// word counts on its own, and a word that comes back (a composed input repeats
// the same few tokens) is counted once per fill of the word table and weighed
// by how often it occurs. Each section's rule (the tokens it replaces, the
// texts it deletes, the names it counts) is a counting machine
// (CountingMachine.h) that reads a word in one pass, a table look-up per
// character; a machine that would grow too large stops making states and runs
// its chain step by step where the text leaves the states it has, and a
// section whose text leaves them too often is counted word by word instead
// (WordCounter.h).

// The text as the sections read it, one symbol per character: 1..10 the
// digits, 11.. the word characters (WordAlphabet.h), then the full-width
// digits "０".."９" (digits in the sections that count on the text with
// full-width forms made ASCII, breaks in the others), and 0 for every other
// character, a break that no deletion removes and no match crosses. A run of
// breaks is read as one.
constexpr std::uint8_t kFirstDigit = 1, kFirstWordChar = 11;
// Symbols are kept as bits of a 64-bit set (SymbolMask).
constexpr int kMaxTextSymbols = 64;
static_assert(kFirstWordChar + kMaxWordChars + 10 <= kMaxTextSymbols, "text symbols fit in a SymbolMask");

std::uint8_t firstWideDigit() { return static_cast<std::uint8_t>(kFirstWordChar + wordAlphabet().size()); }
int textSymbolCount() { return firstWideDigit() + 10; }

// Symbol of each two-byte character by its code.
const std::vector<std::uint8_t>& twoByteSymbols() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(65536, 0);
    const auto& alphabet = wordAlphabet();
    for (int i = 0; i < alphabet.size(); ++i) t[alphabet.codes[i]] = static_cast<std::uint8_t>(kFirstWordChar + i);
    for (int d = 0; d < 10; ++d) t[0xA3B0 + d] = static_cast<std::uint8_t>(firstWideDigit() + d);
    return t;
  }();
  return table;
}

using SymbolMask = std::uint64_t;

// The symbols of `s` (GBK), with the set of them.
std::vector<std::uint8_t> symbolsOf(std::string_view s, SymbolMask* mask = nullptr) {
  const auto& two = twoByteSymbols();
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::uint8_t sym = 0;
    if (b0 >= '0' && b0 <= '9') {
      sym = static_cast<std::uint8_t>(kFirstDigit + (b0 - '0'));
      ++i;
    } else if (text::isLeadByte(b0) && i + 1 < s.size()) {
      sym = two[b0 << 8 | static_cast<unsigned char>(s[i + 1])];
      i += 2;
    } else {
      ++i;
    }
    if (mask) *mask |= SymbolMask{1} << sym;
    out.push_back(sym);
  }
  return out;
}

// The symbols of a whole text, runs of breaks read as one, and the set of
// symbols it holds.
std::vector<std::uint8_t> textSymbols(const std::string& s, SymbolMask& present) {
  const auto& two = twoByteSymbols();
  const std::size_t n = s.size();
  const auto* d = reinterpret_cast<const unsigned char*>(s.data());
  std::vector<std::uint8_t> out(n + 1);
  std::size_t w = 0;
  std::uint8_t last = 0;
  SymbolMask mask = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned char b0 = d[i];
    std::uint8_t sym = 0;
    if (b0 < 0x81) {
      ++i;
      if (static_cast<unsigned>(b0 - '0') < 10u) sym = static_cast<std::uint8_t>(kFirstDigit + (b0 - '0'));
    } else if (b0 < 0xFF && i + 1 < n) {
      sym = two[b0 << 8 | d[i + 1]];
      i += 2;
    } else {
      ++i;
    }
    if ((sym | last) == 0) continue;
    out[w++] = sym;
    last = sym;
    mask |= SymbolMask{1} << sym;
  }
  out.resize(w);
  present = mask;
  return out;
}

// One section's rule as a counting machine, with its own symbols: every text
// symbol the rule does not read is a break for it.
struct SectionMachine {
  CountingRule rule;
  std::array<std::uint8_t, kMaxTextSymbols> symbolOf{};
  // The sets of text symbols each counted text needs: a section none of whose
  // texts can occur in a text is not read.
  std::vector<SymbolMask> needs;
  SymbolMask reads = 0;  // the text symbols it reads: a word without any is not read
  // The section only counts its names (no deletion, no replacement), set once
  // the rule is made.
  bool countsOnly = false;
};

// Gives the machine's symbols of a GBK text of the section, making new ones.
std::vector<std::uint8_t> ruleText(SectionMachine& m, std::string_view gbkText, bool wide, SymbolMask* need) {
  std::vector<std::uint8_t> out;
  for (std::uint8_t sym : symbolsOf(gbkText, need)) {
    if (!m.symbolOf[sym]) {
      m.symbolOf[sym] = static_cast<std::uint8_t>(m.rule.width++);
      m.reads |= SymbolMask{1} << sym;
      if (wide && sym >= kFirstDigit && sym < kFirstDigit + 10) {
        const int wideDigit = firstWideDigit() + sym - kFirstDigit;
        m.symbolOf[wideDigit] = m.symbolOf[sym];
        m.reads |= SymbolMask{1} << wideDigit;
      }
    }
    out.push_back(m.symbolOf[sym]);
  }
  return out;
}

// The number section: every token replaced (its counter kTokenCounters + its
// step), then the two-digit numbers of the rest (counters 1..49).

// Whether a and b can overlap in some text: at some shift, the symbols they
// share agree.
bool canOverlap(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  const auto na = static_cast<std::ptrdiff_t>(a.size()), nb = static_cast<std::ptrdiff_t>(b.size());
  for (std::ptrdiff_t shift = 1 - nb; shift < na; ++shift) {
    bool agree = true;
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, shift); i < std::min(na, shift + nb) && agree; ++i)
      agree = a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(i - shift)];
    if (agree) return true;
  }
  return false;
}

// The tokens are replaced one after the other, and a replaced token leaves a
// break, never a new token. So a token can be replaced together with earlier
// ones, or before them, when it can overlap none of the tokens it would pass:
// it takes the earliest stage after every stage holding a token it can
// overlap. Fewer stages hold back fewer symbols at once, and the machine
// stays small where a run of digits would pass through many stages.
SectionMachine numberMachine() {
  SectionMachine m;
  const auto& ex = expansions();
  std::vector<std::vector<std::vector<std::uint8_t>>> groups;
  std::vector<std::vector<int>> counters;
  for (std::size_t k = 0; k < ex.size(); ++k) {
    auto token = ruleText(m, ex[k].token, true, nullptr);
    std::size_t g = groups.size();
    while (g > 0 && std::none_of(groups[g - 1].begin(), groups[g - 1].end(),
                                 [&token](const auto& other) { return canOverlap(token, other); }))
      --g;
    if (g == groups.size()) {
      groups.emplace_back();
      counters.emplace_back();
    }
    groups[g].push_back(std::move(token));
    counters[g].push_back(kTokenCounters + static_cast<int>(k));
  }
  for (std::size_t g = 0; g < groups.size(); ++g)
    m.rule.stages.emplace_back(RuleStage::Kind::Replace, std::move(groups[g]), std::move(counters[g]));
  std::string digits = "0123456789";
  ruleText(m, digits, true, nullptr);
  m.rule.digitOf.assign(static_cast<std::size_t>(m.rule.width), -1);
  for (int d = 0; d < 10; ++d) m.rule.digitOf[m.symbolOf[kFirstDigit + d]] = d;
  m.rule.counters = kTokenCounters + static_cast<int>(ex.size());
  return m;
}

using Texts = std::vector<std::vector<std::uint8_t>>;

SectionMachine classMachine(const ClassSection& s) {
  SectionMachine m;
  using K = RuleStage::Kind;
  for (const auto& t : s.deleted)
    m.rule.stages.emplace_back(K::Delete, Texts{ruleText(m, t, s.fullWidth, nullptr)}, std::vector<int>{});
  auto nameIndex = [&s](const std::string& t) {
    return static_cast<int>(std::find(s.names.begin(), s.names.end(), t) - s.names.begin());
  };
  // All of them are counted before any is deleted: deleting "11合" from
  // "1311合" makes a "13合" that was not there.
  for (const auto& t : s.countedThenDeleted)
    m.rule.stages.emplace_back(K::Count, Texts{ruleText(m, t, s.fullWidth, nullptr)}, std::vector{nameIndex(t)});
  for (const auto& t : s.countedThenDeleted)
    m.rule.stages.emplace_back(K::Delete, Texts{ruleText(m, t, s.fullWidth, nullptr)}, std::vector<int>{});
  for (const auto& t : s.names) {
    SymbolMask need = 0;
    auto symbols = ruleText(m, t, s.fullWidth, &need);
    m.needs.push_back(need);
    if (std::find(s.countedThenDeleted.begin(), s.countedThenDeleted.end(), t) == s.countedThenDeleted.end())
      m.rule.stages.emplace_back(K::Count, Texts{std::move(symbols)}, std::vector{nameIndex(t)});
  }
  m.rule.counters = static_cast<int>(s.names.size());
  return m;
}

struct Machines {
  SectionMachine numbers;
  std::vector<SectionMachine> classes;
  // By rule index (SectionSet): the number section's, then each class section's.
  const SectionMachine& rule(std::size_t r) const { return r == SectionSet::kNumbers ? numbers : classes[r - 1]; }
};

const Machines& machines() {
  static const Machines all = [] {
    Machines a;
    a.numbers = numberMachine();
    for (const auto& s : classSections()) a.classes.push_back(classMachine(s));
    for (auto& m : a.classes)
      m.countsOnly =
          m.rule.digitOf.empty() && std::all_of(m.rule.stages.begin(), m.rule.stages.end(),
                                                [](const RuleStage& st) { return st.kind == RuleStage::Kind::Count; });
    return a;
  }();
  return all;
}

// Moves a section's machine may make in one count. Texts a user writes or
// pastes (draw lines, forum posts, composed tokens, one word repeated) need a
// few hundred; a giant word of random tokens or a million distinct words
// would need a new one at nearly every character: past its budget a machine
// runs its chain step by step where it has no state (kBudgetPerStep).
constexpr std::size_t kMachineBudget = 3000;
// A text of n symbols lets each machine make n / kSymbolsPerMove moves if
// that is more, and all of them together hold the places of n /
// kSymbolsPerSlot moves (12 bytes each), or of kMinSlots.
constexpr std::size_t kSymbolsPerMove = 16;
constexpr std::size_t kSymbolsPerSlot = 2;
// Past its budget a machine runs its chain step by step where the text leaves
// its states, for at most a quarter as many symbols as its budget of moves
// (a step costs about as much as a move): a text that leaves them more often
// than that has its section counted word by word.
constexpr std::size_t kBudgetPerStep = 4;
constexpr std::size_t kMinSlots = std::size_t{1} << 18;
// Moves of the machines that only count read as one: some thousands on any
// text (their states together are bounded by the starts of their names).
constexpr std::size_t kCountersBudget = 16000;
// A section whose machine gave up at rest with more than a quarter of the
// text's symbols left to count is counted word by word from the whole text.
constexpr std::size_t kJoinWholeCount = 4;
// Moves of all machines read as one (MachineProduct).
constexpr std::size_t kProductBudget = 4000;

// The machines of the last count, kept for the next one: a small text (a few
// draw lines) would otherwise spend more on making the few hundred moves it
// needs than on reading. The states and moves of a section's machine follow
// from its rule alone, which never changes (the number table enters only at
// the end, in numberCounts), so a machine that served one text serves any
// other. A count takes them out and puts them back when done: counts on
// other threads meanwhile make their own, and what is put back last is kept.
// Machines holding more than kKeptSlots places of moves (about 12 bytes
// each) are not kept, so a giant text's machines do not stay in memory.
constexpr std::size_t kKeptSlots = std::size_t{1} << 16;

struct KeptMachines {
  std::vector<std::unique_ptr<CountingMachine>> machines;  // per rule, or null
  std::unique_ptr<MachineProduct> product;                 // of the machines here, or null
  SectionSet productOf = SectionSet::none();               // the machines that are parts of it
};

std::mutex keptMutex;
std::unique_ptr<KeptMachines> keptMachines;

std::unique_ptr<KeptMachines> takeKeptMachines() {
  std::unique_ptr<KeptMachines> kept;
  {
    const std::lock_guard<std::mutex> lock(keptMutex);
    kept = std::move(keptMachines);
  }
  if (!kept) kept = std::make_unique<KeptMachines>();
  kept->machines.resize(SectionSet::kRules);
  return kept;
}

void keepMachines(std::unique_ptr<KeptMachines> kept) {
  std::size_t slots = kept->product ? kept->product->slots() : 0;
  for (const auto& m : kept->machines)
    if (m) slots += m->slots();
  if (slots > kKeptSlots) return;
  const std::lock_guard<std::mutex> lock(keptMutex);
  keptMachines = std::move(kept);
}

// The counts of the numbers 01..49: the two-digit numbers read in the text
// and the members of every token replaced. The one place where the tokens'
// classes (the zodiac and element of each number among them, by the number
// table `ex` was made from) enter the count. The tokens and their order are
// the same in every table; only their members differ.
std::array<long long, 50> numberCounts(const std::vector<long long>& counters, const std::vector<Expansion>& ex) {
  std::array<long long, 50> numbers{};
  for (int n = 1; n <= model::kNumbers; ++n) numbers[n] = counters[n];
  for (std::size_t k = 0; k < ex.size(); ++k)
    if (const long long times = counters[kTokenCounters + k])
      for (int n : ex[k].members) numbers[n] += times;
  return numbers;
}

// --- Report ---------------------------------------------------------------

struct Literals {
  std::string numberHeading = text::gbk("【综合统计】(总次数:");
  std::string headOpen = text::gbk("\r\n【");
  std::string headMid = text::gbk("】(总次数:");
  std::string headEnd = text::gbk("次)\r\n");
  std::string zeroMark = text::gbk("〖００次〗");
  std::string tailOpen = text::gbk(" (共");
  std::string tailEnd = text::gbk("码)\r\n");
  std::string markOpen = text::gbk("〖");
  std::string markZero = text::gbk("０");
  std::string markEnd = text::gbk("次〗");
};

const Literals& literals() {
  static const Literals l;
  return l;
}

// Members grouped by count, ascending: (count, indices in member order).
template <typename Counts>
std::map<long long, std::vector<std::size_t>> groups(const Counts& counts, std::size_t from, std::size_t to) {
  std::map<long long, std::vector<std::size_t>> g;
  for (std::size_t k = from; k < to; ++k) g[counts[k]].push_back(k);
  return g;
}

std::string numberSection(const std::array<long long, 50>& counts) {
  const auto& L = literals();
  long long total = 0;
  for (int n = 1; n <= model::kNumbers; ++n) total += counts[n];
  std::string out = L.numberHeading + text::fullWidthNumber(total) + L.headEnd;
  for (const auto& [c, members] : groups(counts, 1, model::kNumbers + 1)) {
    out += c == 0 ? L.zeroMark : groupMark(c);
    for (auto n : members) {
      out += text::twoDigits(static_cast<int>(n));
      out += ' ';
    }
    out += L.tailOpen + text::fullWidthNumber(static_cast<long long>(members.size())) + L.tailEnd;
  }
  return out;
}

std::string classSectionText(const ClassSection& sec, const std::vector<long long>& counts) {
  const auto& L = literals();
  long long total = 0;
  for (auto c : counts) total += c;
  if (total == 0) return {};
  std::string out = L.headOpen + sec.title + L.headMid + text::fullWidthNumber(total) + L.headEnd;
  for (const auto& [c, names] : groups(counts, 0, counts.size())) {
    out += c == 0 ? L.zeroMark : groupMark(c);
    for (auto k : names) {
      out += sec.names[k];
      out += ' ';
    }
    out += "\r\n";
  }
  return out;
}

// The report of the counts: the number section, with the tokens replaced
// turned into their numbers by `numberTable`, then every class section that
// counted a name.
std::string formatReport(const WordCounts& counts, const model::NumberTable& numberTable) {
  const auto& sections = classSections();
  std::string report = numberSection(numberCounts(counts.numbers, expansions(numberTable)));
  for (std::size_t k = 0; k < sections.size(); ++k) report += classSectionText(sections[k], counts.sections[k]);
  return report;
}

// --- The steps of a count -------------------------------------------------
//
// statisticsReport runs them in order: prepareText, possibleSections, a
// CountRun (readWords, then finish) and formatReport.

// The text as the sections read it: the input up to its first zero byte with
// two line breaks after it, the bracket contents filtered out when asked,
// simplified; and its symbols, with the set of them.
struct PreparedText {
  std::string work;
  std::vector<std::uint8_t> symbols;
  SymbolMask present = 0;
};

PreparedText prepareText(std::string input, bool filter) {
  input.resize(text::cutAtZero(input).size());
  // Moves of the machines are counted in 32 bits.
  if (input.size() >= std::numeric_limits<std::uint32_t>::max() / 2)
    throw std::length_error("text too long for the statistics counter");
  PreparedText t;
  t.work = std::move(input);
  t.work += "\r\n\r\n";
  if (filter) t.work = filterBrackets(std::move(t.work));
  simplifyInPlace(t.work);
  t.symbols = textSymbols(t.work, t.present);
  return t;
}

// A copy of the input up to its first zero byte, with room for the line breaks
// prepareText adds.
std::string inputCopy(std::string_view gbkInput) {
  const std::string_view input = text::cutAtZero(gbkInput);
  std::string copy;
  copy.reserve(input.size() + 4);
  copy.append(input);
  return copy;
}

// The sections whose names can occur in a text holding the symbols
// `present`: a name can occur only where all its symbols do (full-width
// digits count as digits in the sections that read them so). The number
// section is always counted: its report lists every number.
SectionSet possibleSections(SymbolMask present) {
  const auto& all = machines();
  const auto& sections = classSections();
  const SymbolMask wideAsDigits = (present >> (firstWideDigit() - kFirstDigit)) & (SymbolMask{0x3FF} << kFirstDigit);
  SectionSet possible = SectionSet::none();
  possible.add(SectionSet::kNumbers);
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const SymbolMask seen = sections[k].fullWidth ? present | wideAsDigits : present;
    const auto& needs = all.classes[k].needs;
    if (std::any_of(needs.begin(), needs.end(), [seen](SymbolMask need) { return !(need & ~seen); }))
      possible.add(SectionSet::ruleOfSection(k));
  }
  return possible;
}

// One count of a text's symbols by the machines of the possible sections.
//
// Each distinct word is read by the machine of every section that reads one
// of its symbols, in three tiers that each fall back on the next:
//   1. the product of all machines reads a word as one machine, while the
//      combinations of their states stay few (a giant word that repeats a
//      stretch, a text of a few words);
//   2. once it runs out of budget, the product of the machines that only
//      count their names goes on, and the others read alone;
//   3. once that runs out too, every machine reads alone.
// A machine that gives up (its text leaves its states too often) drops out,
// and finish counts its section word by word (WordCounter.h): from where its
// chain last held nothing, when it gave up at such a place with less than a
// quarter of the text left, else from the whole text.
// The budgets grow with the text; the machines (and the product of all, when
// it kept within its budget) are kept for the next count.
class CountRun {
 public:
  CountRun(const std::vector<std::uint8_t>& symbols, SectionSet possible);
  // Hands every word of the text, weighed by how often it occurs, to the machines.
  void readWords();
  // The counts of every section: the machines' own, and those of the sections
  // whose machines gave up counted word by word from `work`. Puts the
  // machines back to be kept.
  WordCounts finish(const std::string& work);

 private:
  void readWord(std::uint32_t at, std::uint32_t len, std::uint32_t times, SymbolMask mask);
  void gaveUp(std::size_t k, std::uint32_t at, std::uint32_t len, std::uint32_t times);
  void keepLeft(std::size_t k, std::uint32_t at, std::uint32_t len, std::uint32_t times);
  std::unique_ptr<MachineProduct> productOf(SectionSet parts, std::size_t budget);
  void countLeftWords(std::size_t k, WordCounts& counts) const;

  const std::vector<std::uint8_t>& symbols_;
  const Machines& all_ = machines();
  SectionSet possible_;
  SectionSet countOnly_ = SectionSet::none();  // the possible sections whose machines only count
  SectionSet failed_ = SectionSet::none();     // the machines that gave up
  // The machines that gave up at a place where their chain held nothing
  // (CountingMachine::restAt): their counts stand for what they read before
  // it, and what they did not read (the rest of that word, and every word
  // handed on after it) is counted word by word, from the words kept here.
  SectionSet partial_ = SectionSet::none();
  std::vector<std::unique_ptr<CountingMachine>> gaveUp_ =
      std::vector<std::unique_ptr<CountingMachine>>(SectionSet::kRules);
  std::vector<std::vector<WeighedWord>> left_ = std::vector<std::vector<WeighedWord>>(SectionSet::kRules);
  std::vector<std::size_t> leftSymbols_ = std::vector<std::size_t>(SectionSet::kRules);
  std::size_t slotsLeft_ = 0;  // places for moves the machines may still take, shared
  std::unique_ptr<KeptMachines> kept_ = takeKeptMachines();
  std::vector<std::unique_ptr<CountingMachine>> running_ =
      std::vector<std::unique_ptr<CountingMachine>>(SectionSet::kRules);
  std::unique_ptr<MachineProduct> product_;   // of all machines, until it runs out of budget
  std::unique_ptr<MachineProduct> counters_;  // of the count-only machines, once the product of all gave up
};

CountRun::CountRun(const std::vector<std::uint8_t>& symbols, SectionSet possible)
    : symbols_(symbols), possible_(possible) {
  // A larger text may spend more on its machines: a text of many distinct
  // words or a giant word of random tokens leads a machine into some
  // thousands of states, which a megabyte pays back many times over, where
  // running the chains step by step would cost far more. The places of the
  // moves of all machines together are bounded by the text's length.
  const std::size_t budget = std::max(kMachineBudget, symbols.size() / kSymbolsPerMove);
  const std::size_t steps = budget / kBudgetPerStep;
  slotsLeft_ = std::max(kMinSlots, symbols.size() / kSymbolsPerSlot);
  for (std::size_t k = 0; k < SectionSet::kRules; ++k) {
    if (!possible_.has(k)) continue;
    if (kept_->machines[k]) {
      running_[k] = std::move(kept_->machines[k]);
      running_[k]->renew(budget, &slotsLeft_, steps);
    } else {
      running_[k] = std::make_unique<CountingMachine>(all_.rule(k).rule, budget, &slotsLeft_, steps);
    }
    // Machines of sections that only count their names: their states
    // together are at most the starts of all their names, whatever the text
    // (the longest end of what was read that begins a name tells each of
    // them), so they keep reading as one when the machines that delete or
    // replace lead the product of all into too many combinations.
    if (all_.rule(k).countsOnly) countOnly_.add(k);
  }
  // The product kept is made of the machines kept with it: it serves when the
  // same sections are read.
  if (kept_->product && kept_->productOf == possible_) {
    product_ = std::move(kept_->product);
    product_->renew(kProductBudget);
  } else {
    product_ = productOf(possible_, kProductBudget);
  }
}

std::unique_ptr<MachineProduct> CountRun::productOf(SectionSet parts, std::size_t budget) {
  std::vector<CountingMachine*> machines;
  std::vector<const std::uint8_t*> maps;
  for (std::size_t k = 0; k < SectionSet::kRules; ++k)
    if (running_[k] && parts.has(k)) {
      machines.push_back(running_[k].get());
      maps.push_back(all_.rule(k).symbolOf.data());
    }
  return std::make_unique<MachineProduct>(std::move(machines), std::move(maps), textSymbolCount(), budget);
}

void CountRun::readWords() {
  auto read = [this](std::uint32_t at, std::uint32_t len, std::uint32_t times, SymbolMask mask) {
    readWord(at, len, times, mask);
  };
  WordTable<std::uint8_t, SymbolMask> table(symbols_.size());
  const std::uint8_t* d = symbols_.data();
  for (std::size_t i = 0, n = symbols_.size(); i < n;) {
    if (!d[i]) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    SymbolMask mask = 0;
    for (; i < n && d[i]; ++i) mask |= SymbolMask{1} << d[i];
    table.add(d, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start), mask, read);
  }
  table.flush(read);
  if (product_) product_->handOn();
  if (counters_) counters_->handOn();
}

void CountRun::readWord(std::uint32_t at, std::uint32_t len, std::uint32_t times, SymbolMask mask) {
  const std::uint8_t* word = symbols_.data() + at;
  if (product_) {
    if (product_->readWord(word, len, times)) return;
    product_->handOn();
    product_.reset();
    counters_ = productOf(countOnly_, kCountersBudget);
  }
  SectionSet alone = SectionSet::all();
  if (counters_) {
    if (counters_->readWord(word, len, times)) {
      alone = ~countOnly_;
    } else {
      counters_->handOn();
      counters_.reset();
    }
  }
  // The words the machines that gave up at rest did not read (a machine
  // giving up in this word keeps the rest of it itself).
  const SectionSet left = partial_;
  for (std::size_t k = 0; k < SectionSet::kRules; ++k) {
    if (!running_[k] || !alone.has(k) || !(mask & all_.rule(k).reads)) continue;
    if (!running_[k]->readWord(word, len, all_.rule(k).symbolOf.data(), times)) gaveUp(k, at, len, times);
  }
  if (left.empty()) return;
  for (std::size_t k = 0; k < SectionSet::kRules; ++k)
    if (left.has(k) && partial_.has(k) && (mask & all_.rule(k).reads)) keepLeft(k, at, len, times);
}

// A section whose machine leaves much of the text is counted word by word
// from the text itself, as if its machine had given up at once: the text's
// words are then split and weighed once for all such sections, not made
// again from its symbols.
void CountRun::keepLeft(std::size_t k, std::uint32_t at, std::uint32_t len, std::uint32_t times) {
  left_[k].push_back({at, len, times});
  leftSymbols_[k] += len;
  if (leftSymbols_[k] * kJoinWholeCount <= symbols_.size()) return;
  partial_.remove(k);
  failed_.add(k);
  gaveUp_[k].reset();
  std::vector<WeighedWord>().swap(left_[k]);
}

// Machine k gave up reading the word [at, at + len).
[[gnu::noinline]] void CountRun::gaveUp(std::size_t k, std::uint32_t at, std::uint32_t len, std::uint32_t times) {
  const std::size_t rest = running_[k]->restAt();
  if (rest == CountingMachine::kNoRest) {
    running_[k].reset();
    failed_.add(k);
    return;
  }
  partial_.add(k);
  gaveUp_[k] = std::move(running_[k]);
  if (rest < len) keepLeft(k, at + static_cast<std::uint32_t>(rest), len - static_cast<std::uint32_t>(rest), times);
}

// The words left to section k's word-by-word count, as GBK text (their
// symbols made characters again), counted into `counts`.
void CountRun::countLeftWords(std::size_t k, WordCounts& counts) const {
  std::array<std::uint16_t, kMaxTextSymbols> code{};
  for (int d = 0; d < 10; ++d) code[kFirstDigit + d] = static_cast<std::uint16_t>('0' + d);
  const auto& alphabet = wordAlphabet();
  for (int i = 0; i < alphabet.size(); ++i) code[kFirstWordChar + i] = alphabet.codes[i];
  for (int d = 0; d < 10; ++d) code[firstWideDigit() + d] = static_cast<std::uint16_t>(0xA3B0 + d);
  std::string text;
  std::vector<WeighedWord> words;
  words.reserve(left_[k].size());
  for (const auto& w : left_[k]) {
    const auto from = static_cast<std::uint32_t>(text.size());
    for (std::uint32_t p = w.at; p < w.at + w.len; ++p) {
      const std::uint16_t c = code[symbols_[p]];
      if (c > 0xFF) text += static_cast<char>(c >> 8);
      text += static_cast<char>(c & 0xFF);
    }
    words.push_back({from, static_cast<std::uint32_t>(text.size()) - from, w.times});
  }
  SectionSet wanted = SectionSet::none();
  wanted.add(k);
  countWords(text, words, wanted, counts);
}

WordCounts CountRun::finish(const std::string& work) {
  const auto& sections = classSections();
  WordCounts counts;
  counts.numbers.assign(static_cast<std::size_t>(all_.numbers.rule.counters), 0);
  counts.sections.resize(sections.size());
  for (std::size_t k = 0; k < sections.size(); ++k) counts.sections[k].assign(sections[k].names.size(), 0);
  for (std::size_t k = 0; k < SectionSet::kRules; ++k)
    if (running_[k]) running_[k]->finish(k == SectionSet::kNumbers ? counts.numbers : counts.sections[k - 1]);
  // The machines are kept for the next count (when they are small), with the
  // product of all when it did not run out of budget.
  for (std::size_t k = 0; k < SectionSet::kRules; ++k)
    if (running_[k]) kept_->machines[k] = std::move(running_[k]);
  kept_->product = std::move(product_);
  kept_->productOf = possible_;
  keepMachines(std::move(kept_));
  if (!failed_.empty()) {
    WordCounts words;
    countByWords(work, failed_, words);
    if (failed_.hasNumbers()) counts.numbers = std::move(words.numbers);
    for (std::size_t k = 0; k < sections.size(); ++k)
      if (failed_.hasSection(k)) counts.sections[k] = std::move(words.sections[k]);
  }
  // What the machines that gave up at rest counted, and the words they left.
  for (std::size_t k = 0; k < SectionSet::kRules; ++k) {
    if (!partial_.has(k)) continue;
    auto& own = k == SectionSet::kNumbers ? counts.numbers : counts.sections[k - 1];
    gaveUp_[k]->finish(own);
    WordCounts words;
    countLeftWords(k, words);
    const auto& more = k == SectionSet::kNumbers ? words.numbers : words.sections[k - 1];
    for (std::size_t c = 0; c < own.size(); ++c) own[c] += more[c];
  }
  return counts;
}

}  // namespace

std::string groupMark(long long count) {
  const auto& L = literals();
  return L.markOpen + (count < 10 ? L.markZero : std::string()) + text::fullWidthNumber(count) + L.markEnd;
}

std::string statisticsReport(std::string_view gbkInput, bool filter) {
  return statisticsReport(gbkInput, filter, model::standardTable());
}

std::string statisticsReport(std::string_view gbkInput, bool filter, const model::NumberTable& numberTable) {
  return statisticsReportOf(inputCopy(gbkInput), filter, numberTable);
}

std::string statisticsReportOf(std::string&& gbkInput, bool filter, const model::NumberTable& numberTable) {
  const PreparedText text = prepareText(std::move(gbkInput), filter);
  CountRun run(text.symbols, possibleSections(text.present));
  run.readWords();
  return formatReport(run.finish(text.work), numberTable);
}

}  // namespace corvanta::stats
