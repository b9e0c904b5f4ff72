#pragma once
// A section's counting rule as a machine that reads a text once, left to right,
// one character at a time.
//
// A rule is a chain of stages, each reading what the stage before it lets
// through: a Delete stage removes every occurrence of its text (found left to
// right, never overlapping, in the text as it reaches the stage), a Replace
// stage does the same but counts each occurrence and puts a break in its
// place, and a Count stage counts the occurrences of its text and lets
// everything through. After the last stage the two-digit numbers of what is
// left can be counted, as the number section does. Every stage holds back at
// most the start of its own text, so the whole chain is in one of finitely
// many states; the machine makes each state and each move between states the
// first time the text needs it, and from then on a character costs one table
// look-up.
//
// Characters are the machine's own symbols 1 .. width-1; symbol 0 is a break
// (any character no stage's text holds, the end of the text): nothing is
// deleted or counted across it.
#include <cstdint>
#include <limits>
#include <vector>

namespace corvanta::stats {

struct RuleStage {
  enum class Kind : std::uint8_t { Delete, Replace, Count };
  Kind kind = Kind::Delete;
  // Its texts (symbols, never 0) and the counter each adds to (Replace and
  // Count). Only a Replace stage has more than one, and none of them can
  // overlap another in any text: they are then found in one scan, as well
  // as one after the other.
  std::vector<std::vector<std::uint8_t>> texts;
  std::vector<int> counters;
  // The starts of its texts as a tree: what the stage holds back is a node.
  struct Node {
    std::vector<std::uint8_t> text;
    int ends = -1;  // the text it completes, or -1
    std::vector<std::pair<std::uint8_t, std::uint8_t>> children;
  };
  std::vector<Node> starts;

  RuleStage(Kind k, std::vector<std::vector<std::uint8_t>> t, std::vector<int> c);
};

struct CountingRule {
  std::vector<RuleStage> stages;
  int width = 1;     // symbols 0 .. width-1
  int counters = 0;  // counters 0 .. counters-1
  // When not empty: the digit of each symbol (-1 for the others), and the
  // two-digit numbers 01..49 of what the last stage lets through are counted
  // into counters 1..49, each number read left to right without overlap
  // ("2018001" holds 01 twice, "111" holds 11 once).
  std::vector<int> digitOf;
};

class CountingMachine {
 public:
  // The machine makes at most `budget` moves: each costs a step-by-step run
  // of the chain, and a text whose characters follow no pattern (a giant word
  // of random tokens) would make a new one at nearly every character.
  // `slotsLeft`, when given, is shared by the machines of one count: each
  // state takes `width` places for its moves from it, and a machine that
  // would need a state more than it has left has run out of budget. Past its
  // budget it makes no new state: a move to a state made already is still
  // kept (it takes no new place), and where the chain leaves the states made
  // it is run step by step until it comes back to one (at the latest at the
  // end of the word), at most `steps` symbols so in one count: a step costs
  // about as much as making a move, and a text that leaves the states that
  // often is cheaper to count another way.
  CountingMachine(const CountingRule& rule, std::size_t budget, std::size_t* slotsLeft = nullptr,
                  std::size_t steps = std::numeric_limits<std::size_t>::max());

  // Reads the `n` symbols of a word and a break after it, as if it occurred
  // `times` times (`symbolOf` maps the caller's symbols to the machine's).
  // False when it gave up (it ran all its steps past its budget): the counts
  // then stand for the words read before and this word up to restAt(), or,
  // without such a place, are incomplete.
  bool readWord(const std::uint8_t* symbols, std::size_t n, const std::uint8_t* symbolOf, std::uint32_t times);
  // After readWord gave up: the place in that word up to which the counts
  // are whole, or kNoRest. There the chain held nothing back, as at the start
  // of a word, so the rest of the word counts as a word of its own; what was
  // counted after that place was taken back. The counts of the words read
  // before stay whole.
  static constexpr std::size_t kNoRest = ~std::size_t{0};
  std::size_t restAt() const { return restAt_; }
  // Adds what was counted to `counts` (of rule.counters) and starts counting
  // afresh: the states and moves made are kept for the next text.
  void finish(std::vector<long long>& counts);
  // For a machine kept from an earlier count: the moves it may make in this
  // one, and the shared places, of which its own moves already take some.
  void renew(std::size_t budget, std::size_t* slotsLeft, std::size_t steps);
  // Places of moves it holds (12 bytes each).
  std::size_t slots() const { return moves_.size(); }

  // States made so far (for tests and the benchmark's notes).
  std::size_t states() const { return stateLens_.size() / stageCount_; }

  // For MachineProduct: the move from state `at` (times width) on the
  // machine's symbol `sym`, made if needed (false when the budget ran out),
  // its next state in `to`; and taking a move `times` times.
  bool move(std::uint32_t at, std::uint8_t sym, std::uint32_t& moveIndex, std::uint32_t& to);
  void take(std::uint32_t moveIndex, std::uint32_t times) { moves_[moveIndex].taken += times; }

 private:
  struct Simulation;
  Simulation simulationOf(std::uint8_t* lens);
  void step(Simulation& sim, std::uint8_t sym);
  std::uint32_t make(std::uint32_t at);
  void setMove(std::uint32_t at, std::uint32_t to);  // what the last step counted goes with it
  std::uint64_t hashOf(const std::uint8_t* lens) const;
  std::uint32_t stateOf(const std::uint8_t* lens);
  std::uint32_t findState(const std::uint8_t* lens) const;  // or kUnmade: makes none
  // The rest of a word from state `at` and symbol `p` on, when no state may
  // be made any more (as readWord).
  bool readPastBudget(std::uint32_t at, const std::uint8_t* symbols, std::size_t p, std::size_t n,
                      const std::uint8_t* symbolOf, std::uint32_t times);
  // Reads on from state `at` at symbol `p`, a move not made; returns the
  // position of the last symbol read and the state made that it led back to
  // (times width).
  static constexpr std::size_t kGaveUp = ~std::size_t{0};
  struct Resumed {  // p is kGaveUp when it ran out of steps
    std::size_t p;
    std::uint32_t at;
  };
  Resumed readOffStates(std::uint32_t at, const std::uint8_t* symbols, std::size_t p, std::size_t n,
                        const std::uint8_t* symbolOf, std::uint32_t times);
  // A move may make a new state: there must be room for one.
  bool outOfBudget() const { return budget_ == 0 || (slotsLeft_ && *slotsLeft_ < width_); }

  static constexpr std::size_t kMaxStages = 64;
  // What a stage does when, holding back a node, it reads a symbol (node *
  // width + symbol, from stepsAt_[stage]): worked out the first time a move
  // needs it.
  static constexpr std::int16_t kUnworked = -2;
  struct Step {
    std::int16_t done = kUnworked;  // the text it completes, or -1
    std::uint8_t held = 0;          // the node it holds back then
    std::uint8_t lost = 0;          // how many symbols it lets through
  };
  std::vector<Step> steps_;
  std::vector<std::size_t> stepsAt_;
  std::vector<std::uint64_t> reacts_;  // per symbol below 64, the stages whose texts it starts (bit per stage)
  std::vector<std::pair<int, int>> scratchAdds_;

  const CountingRule& rule_;
  std::size_t stageCount_;  // stages, and one more for the digit counter's state
  std::uint32_t width_;
  // Per move (state * width + symbol): the next state times width (kUnmade
  // until made) and how often it was taken, side by side, and where its
  // counts start in `adds_` (0: it counts nothing).
  struct Move {
    std::uint32_t next, taken;
  };
  std::vector<Move> moves_;
  std::vector<std::uint32_t> addsAt_;
  // Counts of moves: (counter, amount) pairs, each move's list ended by (-1, 0).
  std::vector<std::pair<int, int>> adds_;
  std::vector<long long> pastBudget_;                           // per counter, what was counted off the states made
  std::vector<std::uint8_t> stateLens_;                         // per state: what each stage holds back
  std::vector<std::pair<std::uint64_t, std::uint32_t>> index_;  // hash -> state, open addressing
  std::size_t budget_;                                          // moves it may still make
  std::size_t stepsLeft_;                                       // steps off its states it may still run
  std::size_t stepsRun_ = 0, readPast_ = 0;                     // steps run, and symbols read, past its budget
  // A step more is allowed while the steps run stay a small share of what
  // was read past the budget: a text that mostly leaves the states (a giant
  // word of random tokens) gives up early, before it spends all its steps.
  bool mayStep() {
    if (stepsLeft_ == 0 || stepsRun_ > kFreeSteps + readPast_ / kSymbolsPerStep) return false;
    --stepsLeft_;
    ++stepsRun_;
    return true;
  }
  static constexpr std::size_t kFreeSteps = 128, kSymbolsPerStep = 8;
  // Past its budget, what was counted in the word since the chain last held
  // nothing (restAt_): the moves taken and the counts added off the states
  // (all of them `times` each), taken back if it gives up. Past journalCap_
  // entries (as many as its budget of moves, at least kMinJournal) the place
  // is dropped: a text that seldom comes back to rest is counted again whole.
  static constexpr std::size_t kMinJournal = std::size_t{1} << 12;
  std::size_t journalCap_ = kMinJournal;
  std::size_t restAt_ = kNoRest;
  std::vector<std::uint32_t> takenSinceRest_;
  std::vector<std::pair<int, int>> addedSinceRest_;
  std::size_t walkBackTo_ = 0;  // the moves from restAt_ up to here were taken before the journal began
  static constexpr std::size_t kBeforeHere = kNoRest - 1;  // restAt_: at the last rest before walkBackTo_
  void atRest(std::size_t p) {
    restAt_ = p;
    walkBackTo_ = p;
    takenSinceRest_.clear();
    addedSinceRest_.clear();
  }
  bool journalFull() {
    if (takenSinceRest_.size() + addedSinceRest_.size() < journalCap_) return false;
    restAt_ = kNoRest;
    return true;
  }
  void took(std::uint32_t move) {
    if (restAt_ != kNoRest && !journalFull()) takenSinceRest_.push_back(move);
  }
  void added(int counter, int amount) {
    if (restAt_ != kNoRest && !journalFull()) addedSinceRest_.emplace_back(counter, amount);
  }
  // Gives up: takes back what was counted since the last rest.
  bool giveUp(const std::uint8_t* symbols, const std::uint8_t* symbolOf, std::uint32_t times);
  std::size_t* slotsLeft_;  // places for moves the machines may still take, or null
  bool settles_ = false;    // a chain of Replace stages only (see Simulation::settle)
};

// Several machines read the same words as one machine whose state is the
// states of all of them: a character then costs one look-up instead of one per
// machine. Its moves are made from theirs (within their budgets and its own);
// what it took is handed to them at the end. A text whose words lead the
// machines into many different combinations of states makes it run out of
// budget: the words it read are handed on and the machines go on alone.
class MachineProduct {
 public:
  // `symbolOf[k]` maps the text's symbols (0 .. textSymbols-1) to machine k's.
  MachineProduct(std::vector<CountingMachine*> parts, std::vector<const std::uint8_t*> symbolOf, int textSymbols,
                 std::size_t budget);
  // As CountingMachine::readWord, with the text's own symbols. When false,
  // nothing of this word was taken.
  bool readWord(const std::uint8_t* symbols, std::size_t n, std::uint32_t times);
  // Hands what was taken to the machines.
  void handOn();
  // Moves it may make in the next count, when it is kept for it.
  void renew(std::size_t budget) { budget_ = budget; }
  // Places of moves it holds (12 bytes each), roughly.
  std::size_t slots() const;

 private:
  bool make(std::uint32_t at);
  std::uint32_t stateOf(const std::vector<std::uint32_t>& parts);

  std::vector<CountingMachine*> parts_;
  std::vector<const std::uint8_t*> symbolOf_;
  std::uint32_t width_;
  std::size_t budget_;
  struct Move {
    std::uint32_t next, taken;
  };
  std::vector<Move> moves_;
  // Per made move, the move of each machine: partMoves_[partsAt_[move] + k].
  std::vector<std::uint32_t> partsAt_, partMoves_;
  std::vector<std::uint32_t> states_;  // per state, each machine's state (times its width)
  std::vector<std::pair<std::uint64_t, std::uint32_t>> index_;
};

}  // namespace corvanta::stats
