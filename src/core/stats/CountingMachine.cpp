#include "stats/CountingMachine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace corvanta::stats {
namespace {

constexpr std::uint32_t kUnmade = std::numeric_limits<std::uint32_t>::max();

}  // namespace

RuleStage::RuleStage(Kind k, std::vector<std::vector<std::uint8_t>> t, std::vector<int> c)
    : kind(k), texts(std::move(t)), counters(std::move(c)) {
  starts.push_back({});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::size_t node = 0;
    for (std::uint8_t sym : texts[i]) {
      std::size_t next = 0;
      for (const auto& [s, n] : starts[node].children)
        if (s == sym) next = n;
      if (!next) {
        if (starts.size() > 255) throw std::length_error("too many texts in one counting stage");
        next = starts.size();
        Node child;
        child.text = starts[node].text;
        child.text.push_back(sym);
        starts[node].children.emplace_back(sym, static_cast<std::uint8_t>(next));
        starts.push_back(std::move(child));
      }
      node = next;
    }
    starts[node].ends = static_cast<int>(i);
  }
}

// The chain run step by step from one state on one symbol: what each stage
// holds back afterwards, and what was counted meanwhile.
struct CountingMachine::Simulation {
  const CountingRule& rule;
  std::uint8_t* lens;  // per stage, then the digit counter's state
  std::vector<std::pair<int, int>>& adds;
  std::vector<Step>& steps;
  const std::vector<std::size_t>& stepsAt;
  std::size_t width;
  const std::vector<std::uint64_t>& reacts;  // per symbol below 64, the stages whose texts it starts
  std::uint64_t heldMask = 0;                // the stages holding something back

  void add(int counter) {
    for (auto& a : adds)
      if (a.first == counter) {
        ++a.second;
        return;
      }
    adds.emplace_back(counter, 1);
  }

  // A stage that holds back the node `held` (the start of some of its texts)
  // reads `sym`. Returns the text it completed, or -1; `lostCount` gets how
  // many symbols no longer can start an occurrence (the first ones of what it
  // held, then `sym`), and `held` what it holds back now.
  static int match(const RuleStage& st, std::uint8_t& held, std::uint8_t sym, std::size_t& lostCount) {
    std::array<std::uint8_t, 16> buf;
    const auto& heldText = st.starts[held].text;
    std::size_t len = heldText.size();
    std::copy(heldText.begin(), heldText.end(), buf.begin());
    buf[len++] = sym;
    held = 0;
    lostCount = 0;
    for (std::size_t from = 0; from < len; ++from) {
      std::size_t node = 0;
      for (std::size_t j = from; j < len && (j == from || node); ++j) {
        std::size_t next = 0;
        for (const auto& [s, n] : st.starts[node].children)
          if (s == buf[j]) next = n;
        node = next;
        if (!node) break;
      }
      if (node) {
        if (st.starts[node].ends >= 0) return st.starts[node].ends;
        held = static_cast<std::uint8_t>(node);
        return -1;
      }
      ++lostCount;
    }
    return -1;
  }

  // As match, worked out once per stage, node and symbol and then looked up.
  const Step& work(std::size_t stage, std::uint8_t held, std::uint8_t sym) {
    Step& step = steps[stepsAt[stage] + held * width + sym];
    if (step.done == kUnworked) {
      std::size_t n = 0;
      step.done = static_cast<std::int16_t>(match(rule.stages[stage], held, sym, n));
      step.held = held;
      step.lost = static_cast<std::uint8_t>(n);
    }
    return step;
  }

  void hold(std::size_t stage, std::uint8_t node) {
    lens[stage] = node;
    if (node) {
      heldMask |= std::uint64_t{1} << stage;
    } else {
      heldMask &= ~(std::uint64_t{1} << stage);
    }
  }

  void feed(std::size_t i, std::uint8_t sym) {
    const std::size_t n = rule.stages.size();
    for (;; ++i) {
      // Only a stage that holds something back, or whose texts `sym` can
      // start, does anything: every other stage lets `sym` through as it is
      // (a break passes a stage holding nothing).
      std::uint64_t next = heldMask | (sym == 0 ? 0 : sym < 64 ? reacts[sym] : ~std::uint64_t{0});
      next = i < 64 ? next & (~std::uint64_t{0} << i) : 0;
      if (!next) break;
      i = static_cast<std::size_t>(std::countr_zero(next));
      if (i >= n) break;
      const RuleStage& st = rule.stages[i];
      const std::uint8_t held = lens[i];
      if (sym == 0) {
        // A break: nothing held back can be completed any more.
        hold(i, 0);
        if (st.kind != RuleStage::Kind::Count)
          for (std::uint8_t s : st.starts[held].text) feed(i + 1, s);
        continue;
      }
      const auto& heldText = st.starts[held].text;
      const Step& step = work(i, held, sym);
      hold(i, step.held);
      const int done = step.done;
      if (st.kind == RuleStage::Kind::Count) {
        if (done >= 0) add(st.counters[static_cast<std::size_t>(done)]);
        continue;  // lets everything through
      }
      if (done < 0 && step.lost == 1) {
        // The common case, one symbol let through: read on by the next stage.
        sym = heldText.empty() ? sym : heldText[0];
        continue;
      }
      for (std::size_t j = 0; j < step.lost; ++j) feed(i + 1, j < heldText.size() ? heldText[j] : sym);
      if (done >= 0 && st.kind == RuleStage::Kind::Replace) {
        add(st.counters[static_cast<std::size_t>(done)]);
        feed(i + 1, 0);
      }
      return;
    }
    if (!rule.digitOf.empty()) digit(sym);
  }

  // In a chain of Replace stages a stage learns the symbol after what it holds
  // back only when the stage before lets it through, one symbol later per
  // stage: a run of digits would be held back a digit at each stage, and the
  // machine would tell apart every sequence of the last few digits. But the
  // symbol after what stage g holds is already known when a stage before it
  // holds something (the first symbol held by the nearest such stage), and
  // what reaches stage g next is that symbol or a break (a replacement). What
  // cannot start a text followed by either is let through at once.
  void settle() {
    const auto& stages = rule.stages;
    for (std::size_t g = 1; g < stages.size(); ++g) {
      const RuleStage& st = stages[g];
      if (!lens[g]) continue;
      std::size_t h = g;
      while (h > 0 && !lens[h - 1]) --h;
      if (h == 0) return;  // nothing before it holds a symbol: the next one is unknown
      const std::uint8_t next = stages[h - 1].starts[lens[h - 1]].text[0];
      std::uint8_t held = lens[g];
      const auto& heldText = st.starts[held].text;
      const Step& step = work(g, held, next);
      const int done = step.done;
      // Only symbols held now can go; `next` itself is read in its turn.
      std::size_t go = std::min<std::size_t>(step.lost, heldText.size());
      if (done >= 0) go = 0;
      if (go == 0) continue;
      std::uint8_t keep = 0;
      for (std::size_t j = go; j < heldText.size(); ++j) {
        std::uint8_t node = 0;
        for (const auto& [s, n] : st.starts[keep].children)
          if (s == heldText[j]) node = n;
        keep = node;
      }
      hold(g, keep);
      for (std::size_t j = 0; j < go; ++j) feed(g + 1, heldText[j]);
    }
  }

  // Two-digit numbers: the state is 0 after a non-digit, else 1 + 2 * the last
  // digit + 1 when the run of equal digits ending there is odd.
  void digit(std::uint8_t sym) {
    std::uint8_t& s = lens[rule.stages.size()];
    const int d = sym < rule.digitOf.size() ? rule.digitOf[sym] : -1;
    if (d < 0) {
      s = 0;
      return;
    }
    if (s == 0) {
      s = static_cast<std::uint8_t>(1 + 2 * d + 1);
      return;
    }
    const int prev = (s - 1) / 2;
    const bool odd = (s - 1) % 2;
    if (prev == d) {
      // Every second digit of a run completes one more pair.
      if (odd && d >= 1 && d <= 4) add(d * 11);
      s = static_cast<std::uint8_t>(1 + 2 * d + (odd ? 0 : 1));
      return;
    }
    const int num = prev * 10 + d;
    if (num >= 1 && num <= 49) add(num);
    s = static_cast<std::uint8_t>(1 + 2 * d + 1);
  }
};

CountingMachine::CountingMachine(const CountingRule& rule, std::size_t budget, std::size_t* slotsLeft,
                                 std::size_t steps)
    : rule_(rule),
      stageCount_(rule.stages.size() + 1),
      width_(static_cast<std::uint32_t>(rule.width)),
      budget_(budget),
      stepsLeft_(steps),
      journalCap_(std::max(kMinJournal, budget)),
      slotsLeft_(slotsLeft) {
  settles_ = std::all_of(rule.stages.begin(), rule.stages.end(),
                         [](const RuleStage& s) { return s.kind == RuleStage::Kind::Replace; });
  if (rule.stages.size() > kMaxStages) throw std::length_error("too many stages in one counting rule");
  adds_.emplace_back(-1, 0);  // place 0: no counts
  reacts_.assign(64, 0);
  for (const auto& st : rule.stages) {
    for (const auto& [sym, node] : st.starts[0].children)
      if (sym < 64) reacts_[sym] |= std::uint64_t{1} << (&st - rule.stages.data());
    stepsAt_.push_back(steps_.size());
    steps_.resize(steps_.size() + st.starts.size() * width_);
  }
  pastBudget_.assign(static_cast<std::size_t>(rule.counters), 0);
  const std::vector<std::uint8_t> start(stageCount_, 0);
  stateOf(start.data());
}

// The open-addressing index of a machine's states (hash, state; hash 0 marks
// a free place): doubled and refilled before it is half full.
static void growStateIndex(std::vector<std::pair<std::uint64_t, std::uint32_t>>& index, std::size_t count) {
  if ((count + 1) * 2 <= index.size()) return;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> old(std::max<std::size_t>(64, index.size() * 2));
  old.swap(index);
  for (const auto& e : old) {
    if (!e.first) continue;
    std::size_t i = e.first & (index.size() - 1);
    while (index[i].first) i = (i + 1) & (index.size() - 1);
    index[i] = e;
  }
}

std::uint64_t CountingMachine::hashOf(const std::uint8_t* lens) const {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t k = 0; k < stageCount_; ++k) h = (h ^ lens[k]) * 0x100000001b3ULL;
  return h | 1;  // 0 marks a free place
}

std::uint32_t CountingMachine::stateOf(const std::uint8_t* lens) {
  const std::uint64_t h = hashOf(lens);
  const std::size_t count = states();
  growStateIndex(index_, count);
  std::size_t i = h & (index_.size() - 1);
  for (; index_[i].first; i = (i + 1) & (index_.size() - 1)) {
    if (index_[i].first == h && std::memcmp(&stateLens_[index_[i].second * stageCount_], lens, stageCount_) == 0)
      return index_[i].second;
  }
  const auto id = static_cast<std::uint32_t>(count);
  index_[i] = {h, id};
  stateLens_.insert(stateLens_.end(), lens, lens + stageCount_);
  if (slotsLeft_) *slotsLeft_ -= std::min<std::size_t>(*slotsLeft_, width_);
  moves_.resize(moves_.size() + width_, Move{kUnmade, 0});
  addsAt_.resize(addsAt_.size() + width_, 0);
  return id;
}

CountingMachine::Simulation CountingMachine::simulationOf(std::uint8_t* lens) {
  Simulation sim{rule_, lens, scratchAdds_, steps_, stepsAt_, width_, reacts_};
  for (std::size_t k = 0; k + 1 < stageCount_; ++k)
    if (lens[k]) sim.heldMask |= std::uint64_t{1} << k;
  return sim;
}

void CountingMachine::step(Simulation& sim, std::uint8_t sym) {
  sim.adds.clear();
  sim.feed(0, sym);
  if (settles_) sim.settle();
}

[[gnu::always_inline]] inline void CountingMachine::setMove(std::uint32_t at, std::uint32_t to) {
  moves_[at].next = to;
  if (!scratchAdds_.empty()) {
    addsAt_[at] = static_cast<std::uint32_t>(adds_.size());
    adds_.insert(adds_.end(), scratchAdds_.begin(), scratchAdds_.end());
    adds_.emplace_back(-1, 0);
  }
}

std::uint32_t CountingMachine::make(std::uint32_t at) {
  const std::uint32_t state = at / width_;
  const auto sym = static_cast<std::uint8_t>(at % width_);
  std::array<std::uint8_t, kMaxStages + 1> lens;
  std::copy_n(stateLens_.begin() + static_cast<std::ptrdiff_t>(state * stageCount_), stageCount_, lens.begin());
  std::vector<std::pair<int, int>>& adds = scratchAdds_;
  adds.clear();
  Simulation sim{rule_, lens.data(), adds, steps_, stepsAt_, width_, reacts_};
  for (std::size_t k = 0; k + 1 < stageCount_; ++k)
    if (lens[k]) sim.heldMask |= std::uint64_t{1} << k;
  sim.feed(0, sym);
  if (settles_) sim.settle();
  const std::uint32_t to = stateOf(lens.data()) * width_;
  setMove(at, to);
  return to;
}

std::uint32_t CountingMachine::findState(const std::uint8_t* lens) const {
  if (index_.empty()) return kUnmade;
  const std::uint64_t h = hashOf(lens);
  for (std::size_t i = h & (index_.size() - 1); index_[i].first; i = (i + 1) & (index_.size() - 1))
    if (index_[i].first == h && std::memcmp(&stateLens_[index_[i].second * stageCount_], lens, stageCount_) == 0)
      return index_[i].second;
  return kUnmade;
}

CountingMachine::Resumed CountingMachine::readOffStates(std::uint32_t at, const std::uint8_t* symbols, std::size_t p,
                                                        std::size_t n, const std::uint8_t* symbolOf,
                                                        std::uint32_t times) {
  if (!mayStep()) return {kGaveUp, 0};
  std::array<std::uint8_t, kMaxStages + 1> lens;
  std::copy_n(stateLens_.begin() + static_cast<std::ptrdiff_t>(at / width_ * stageCount_), stageCount_, lens.begin());
  Simulation sim = simulationOf(lens.data());
  const std::uint8_t first = p < n ? symbolOf[symbols[p]] : 0;
  step(sim, first);
  std::uint32_t found = findState(lens.data());
  if (found != kUnmade) {
    // A move to a state made already takes no new place: it is kept.
    setMove(at + first, found * width_);
    moves_[at + first].taken += times;
    took(at + first);
    return {p, found * width_};
  }
  // Off the states made, the chain runs step by step and its counts are
  // added at once, until it is back in a state made (at the latest after the
  // break that ends the word, where no stage holds anything), or it has run
  // as many steps as it may.
  for (;;) {
    for (const auto& [counter, amount] : scratchAdds_) {
      pastBudget_[static_cast<std::size_t>(counter)] += static_cast<long long>(amount) * times;
      added(counter, amount);
    }
    if (found != kUnmade) return {p, found * width_};
    if (!mayStep()) return {kGaveUp, 0};
    ++p;
    step(sim, p < n ? symbolOf[symbols[p]] : 0);
    found = findState(lens.data());
  }
}

bool CountingMachine::move(std::uint32_t at, std::uint8_t sym, std::uint32_t& moveIndex, std::uint32_t& to) {
  moveIndex = at + sym;
  to = moves_[moveIndex].next;
  if (to != kUnmade) return true;
  if (outOfBudget()) return false;
  --budget_;
  to = make(moveIndex);
  return true;
}

bool CountingMachine::readWord(const std::uint8_t* symbols, std::size_t n, const std::uint8_t* symbolOf,
                               std::uint32_t times) {
  // Each count fits in 32 bits: the counter refuses texts of 2^31 bytes.
  std::uint32_t at = 0;
  Move* moves = moves_.data();
  for (std::size_t p = 0;; ++p) {
    const std::uint32_t move = at + (p < n ? symbolOf[symbols[p]] : 0);  // then the break after the word
    if (moves[move].next == kUnmade) {
      if (outOfBudget()) return readPastBudget(at, symbols, p, n, symbolOf, times);
      --budget_;
      make(move);
      moves = moves_.data();
    }
    moves[move].taken += times;
    at = moves[move].next;
    if (p == n) return true;
  }
}

[[gnu::noinline]] bool CountingMachine::readPastBudget(std::uint32_t at, const std::uint8_t* symbols, std::size_t p,
                                                       std::size_t n, const std::uint8_t* symbolOf,
                                                       std::uint32_t times) {
  // If it gives up, what was counted from the last rest on is taken back: the
  // moves taken before this place by walking them again (giveUp finds that
  // rest), the others from the journal.
  atRest(kBeforeHere);
  walkBackTo_ = p;
  for (;; ++p) {
    // Where the chain holds nothing, what follows counts as a word of its own.
    if (at == 0) atRest(p);
    const std::uint32_t move = at + (p < n ? symbolOf[symbols[p]] : 0);
    ++readPast_;
    if (moves_[move].next == kUnmade) {
      // No room for a new state: read on without making one.
      const Resumed r = readOffStates(at, symbols, p, n, symbolOf, times);
      if (r.p == kGaveUp) return giveUp(symbols, symbolOf, times);
      if (r.p == n) return true;
      p = r.p;
      at = r.at;
      continue;
    }
    moves_[move].taken += times;
    took(move);
    at = moves_[move].next;
    if (p == n) return true;
  }
}

bool CountingMachine::giveUp(const std::uint8_t* symbols, const std::uint8_t* symbolOf, std::uint32_t times) {
  if (restAt_ != kNoRest) {
    for (std::uint32_t move : takenSinceRest_) moves_[move].taken -= times;
    for (const auto& [counter, amount] : addedSinceRest_)
      pastBudget_[static_cast<std::size_t>(counter)] -= static_cast<long long>(amount) * times;
    // Before the budget ran out every move was made: the last rest before it
    // is found by walking them from the word's start, and they are walked
    // again from there.
    std::uint32_t at = 0;
    if (restAt_ == kBeforeHere) {
      restAt_ = 0;
      for (std::size_t p = 0; p < walkBackTo_; ++p) {
        at = moves_[at + symbolOf[symbols[p]]].next;
        if (at == 0) restAt_ = p + 1;
      }
      at = 0;
    }
    for (std::size_t p = restAt_; p < walkBackTo_; ++p) {
      const std::uint32_t move = at + symbolOf[symbols[p]];
      moves_[move].taken -= times;
      at = moves_[move].next;
    }
  }
  takenSinceRest_.clear();
  addedSinceRest_.clear();
  return false;
}

void CountingMachine::finish(std::vector<long long>& counts) {
  for (std::size_t c = 0; c < pastBudget_.size(); ++c) {
    counts[c] += pastBudget_[c];
    pastBudget_[c] = 0;
  }
  for (std::size_t move = 0; move < moves_.size(); ++move) {
    if (!moves_[move].taken) continue;
    for (std::size_t k = addsAt_[move]; k && adds_[k].first >= 0; ++k)
      counts[static_cast<std::size_t>(adds_[k].first)] += static_cast<long long>(moves_[move].taken) * adds_[k].second;
    moves_[move].taken = 0;
  }
}

void CountingMachine::renew(std::size_t budget, std::size_t* slotsLeft, std::size_t steps) {
  budget_ = budget;
  stepsLeft_ = steps;
  journalCap_ = std::max(kMinJournal, budget);
  stepsRun_ = readPast_ = 0;
  slotsLeft_ = slotsLeft;
  if (slotsLeft_) *slotsLeft_ -= std::min(*slotsLeft_, slots());
}

MachineProduct::MachineProduct(std::vector<CountingMachine*> parts, std::vector<const std::uint8_t*> symbolOf,
                               int textSymbols, std::size_t budget)
    : parts_(std::move(parts)),
      symbolOf_(std::move(symbolOf)),
      width_(static_cast<std::uint32_t>(textSymbols)),
      budget_(budget) {
  stateOf(std::vector<std::uint32_t>(parts_.size(), 0));
}

std::uint32_t MachineProduct::stateOf(const std::vector<std::uint32_t>& parts) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (auto p : parts) h = (h ^ p) * 0x100000001b3ULL;
  h |= 1;  // 0 marks a free place
  const std::size_t k = parts_.size();
  const std::size_t count = k ? states_.size() / k : 1;
  growStateIndex(index_, count);
  std::size_t i = h & (index_.size() - 1);
  for (; index_[i].first; i = (i + 1) & (index_.size() - 1))
    if (index_[i].first == h &&
        std::equal(parts.begin(), parts.end(), states_.begin() + static_cast<std::ptrdiff_t>(index_[i].second * k)))
      return index_[i].second;
  const auto id = static_cast<std::uint32_t>(states_.size() / std::max<std::size_t>(k, 1));
  index_[i] = {h, id};
  states_.insert(states_.end(), parts.begin(), parts.end());
  moves_.resize(moves_.size() + width_, Move{kUnmade, 0});
  partsAt_.resize(partsAt_.size() + width_, 0);
  return id;
}

bool MachineProduct::make(std::uint32_t at) {
  if (budget_ == 0) return false;
  const std::size_t k = parts_.size();
  const std::uint32_t state = at / width_;
  const std::uint32_t sym = at % width_;
  std::vector<std::uint32_t> next(k), made(k);
  for (std::size_t j = 0; j < k; ++j)
    if (!parts_[j]->move(states_[state * k + j], symbolOf_[j][sym], made[j], next[j])) return false;
  --budget_;
  const std::uint32_t to = stateOf(next) * width_;
  moves_[at].next = to;
  partsAt_[at] = static_cast<std::uint32_t>(partMoves_.size());
  partMoves_.insert(partMoves_.end(), made.begin(), made.end());
  return true;
}

bool MachineProduct::readWord(const std::uint8_t* symbols, std::size_t n, std::uint32_t times) {
  // Once to make the moves the word needs, once to take them: nothing is
  // taken of a word the budget does not reach the end of, and a giant word
  // needs no list of its moves.
  for (int pass = 0; pass < 2; ++pass) {
    std::uint32_t at = 0;
    for (std::size_t p = 0; p <= n; ++p) {
      const std::uint32_t move = at + (p < n ? symbols[p] : 0);
      if (pass == 0 && moves_[move].next == kUnmade && !make(move)) return false;
      if (pass == 1) moves_[move].taken += times;
      at = moves_[move].next;
    }
  }
  return true;
}

std::size_t MachineProduct::slots() const { return moves_.size() + partMoves_.size() / 2; }

void MachineProduct::handOn() {
  const std::size_t k = parts_.size();
  for (std::size_t move = 0; move < moves_.size(); ++move) {
    if (!moves_[move].taken) continue;
    for (std::size_t j = 0; j < k; ++j) parts_[j]->take(partMoves_[partsAt_[move] + j], moves_[move].taken);
    moves_[move].taken = 0;
  }
}

}  // namespace corvanta::stats
