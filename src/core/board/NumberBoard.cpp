/*
 * Holds the picking board's state: each ball's Live or Killed state, whether its last write came
 * from a filter, and each zodiac slot's checked state and hover colour. Writes notify the ball or
 * zodiac observer.
 */
#include "board/NumberBoard.h"
#include "board/Arrangement.h"

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::board {

NumberBoard::NumberBoard() {
  balls_.fill(BallState::Live);
  checked_.fill(false);
  hoverColour_.fill(kUnmarkedHoverColour);
}

// The writer is stored before the early return, so rewriting an unchanged state still changes the
// writer; the observer fires only on a real change.
void NumberBoard::setBallState(int n, BallState s, Writer by) {
  auto& cell = balls_.at(n - 1);
  byFilter_.at(n - 1) = by == Writer::Filter;
  if (cell == s) return;
  cell = s;
  if (ballObserver_) ballObserver_(n);
}

void NumberBoard::toggleBall(int n) {
  setBallState(n, ballState(n) == BallState::Live ? BallState::Killed : BallState::Live);
}

void NumberBoard::setZodiacMark(int slot, bool marked) {
  checked_.at(slot - 1) = marked;
  hoverColour_.at(slot - 1) = marked ? kMarkedHoverColour : kUnmarkedHoverColour;
  if (zodiacObserver_) zodiacObserver_(slot);
}

void NumberBoard::setZodiacChecked(int slot, bool checked) {
  checked_.at(slot - 1) = checked;
  if (zodiacObserver_) zodiacObserver_(slot);
}

void NumberBoard::clickZodiac(int slot, bool nowChecked) {
  setZodiacMark(slot, nowChecked);
  for (int n : model::numbersOfSlot(slot)) setBallState(n, nowChecked ? BallState::Killed : BallState::Live);
}

void NumberBoard::updateLiveCount() {
  int live = 0;
  for (auto s : balls_)
    if (s == BallState::Live) ++live;
  liveCount_ = live;
  // Until the first count, countCaption shows only the prefix.
  counted_ = true;
}

std::string NumberBoard::countCaption() const {
  static const std::string prefix = text::gbk("号码数："), suffix = text::gbk("码");
  if (!counted_) return prefix;
  return prefix + std::to_string(liveCount_) + suffix;
}

int columnOfSlot(int slot, Arrangement a) { return columnOfSlot(slot, a, model::standardTable()); }

int columnOfSlot(int slot, Arrangement a, const model::NumberTable& table) {
  if (a == Arrangement::Number) return slot;
  return table.animalOfSlot(slot) + 1;
}

// Keeps the fixed places when pair and label both clear 49 by 6 pixels. Otherwise the pair goes
// first from x 20, or the label goes first when the label would end past 524. Example: with 49 at
// left 20, the pair moves to 62 and the label to 62+236+16=314, giving {62, 198, 314}.
CompanionLefts companionLefts(Arrangement a, const model::NumberTable& table) {
  const CompanionLefts fixed = companionLefts(a);
  const int ball = columnLeft(columnOfSlot(1, a, table));  // 49, 36 wide
  constexpr int kGap = 6, kBall = 36, kPair = 236, kLabel = 120, kPairToLabel = 16, kRight = 524;
  const auto clear = [&](int left, int width) { return left + width + kGap <= ball || left >= ball + kBall + kGap; };
  if (clear(fixed.copyButton, kPair) && clear(fixed.countLabel, kLabel)) return fixed;
  // The first place from `from` on where a control of `width` clears 49.
  const auto place = [&](int from, int width) { return clear(from, width) ? from : ball + kBall + kGap; };
  const int pair = place(20, kPair), label = place(pair + kPair + kPairToLabel, kLabel);
  if (label + kLabel <= kRight) return {pair, pair + 136, label};
  const int labelFirst = place(20, kLabel), pairAfter = place(labelFirst + kLabel + kPairToLabel, kPair);
  return {pairAfter, pairAfter + 136, labelFirst};
}

// Columns 42 apart: column 1 at 20, column 12 at 482.
int columnLeft(int column) { return 20 + 42 * (column - 1); }

// Twelve numbers a row, rows 38 apart: 49 sits alone at 200.
int ballTop(int n) { return 48 + 38 * ((n - 1) / 12); }

}  // namespace corvanta::board
