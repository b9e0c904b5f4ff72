#pragma once
// The picking board's model: 49 balls that are Live or Killed and 12 zodiac
// buttons that are checked or not. Every way of changing the board (ball and
// zodiac clicks, kill filters, pasted numbers, reset) writes these cells and
// the last write wins. Each ball remembers only whether that last write came
// from a kill filter, so a change of number table can take back what the
// filters alone killed and leave what the player did by hand.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace corvanta::model {
class NumberTable;
}

namespace corvanta::board {

enum class BallState { Live, Killed };
// Who wrote a ball last: the player (a ball, a zodiac button, pasted numbers,
// the reset) or a kill filter.
enum class Writer { Hand, Filter };

inline constexpr std::uint32_t kMarkedHoverColour = 0x808080;
inline constexpr std::uint32_t kUnmarkedHoverColour = 0;

class NumberBoard {
 public:
  // Called after any cell changed, so a view can redraw it.
  using BallObserver = std::function<void(int number)>;
  using ZodiacObserver = std::function<void(int slot)>;

  NumberBoard();

  void setBallObserver(BallObserver f) { ballObserver_ = std::move(f); }
  void setZodiacObserver(ZodiacObserver f) { zodiacObserver_ = std::move(f); }

  void setBallState(int n, BallState s, Writer by = Writer::Hand);
  BallState ballState(int n) const { return balls_.at(n - 1); }
  // Killed, and the last write to it was a kill filter's.
  bool killedByFilter(int n) const { return ballState(n) == BallState::Killed && byFilter_.at(n - 1); }
  // A click on ball n: Live becomes Killed and Killed becomes Live; nothing else changes.
  void toggleBall(int n);

  bool zodiacChecked(int slot) const { return checked_.at(slot - 1); }
  std::uint32_t zodiacHoverColour(int slot) const { return hoverColour_.at(slot - 1); }
  // Marks or releases zodiac button k without touching its balls.
  void setZodiacMark(int slot, bool marked);
  // Sets only the checked state (the reset releases buttons this way).
  void setZodiacChecked(int slot, bool checked);
  // A click on zodiac button k, whose checked state the click has already
  // flipped to `nowChecked`: checked kills every member of the slot, unchecked
  // brings every member back to Live, whatever killed it.
  void clickZodiac(int slot, bool nowChecked);

  // Counts the Live balls into liveCount.
  void updateLiveCount();
  int liveCount() const { return liveCount_; }
  // "号码数：" + count + "码" (GBK); "号码数：" before the first count.
  std::string countCaption() const;

 private:
  std::array<BallState, 49> balls_{};
  std::array<bool, 49> byFilter_{};
  std::array<bool, 12> checked_{};
  std::array<std::uint32_t, 12> hoverColour_{};
  int liveCount_ = 0;
  bool counted_ = false;
  BallObserver ballObserver_;
  ZodiacObserver zodiacObserver_;
};

// Board columns: column c (1..12) has the left edge 20 + 42 * (c - 1).
enum class Arrangement { Number, Zodiac };
// The zodiac arrangement puts the slots in the animals' order 鼠 牛 … 猪 from
// left to right: column c holds the slot of the table's c-th animal. Without a
// table, the standard table's (slots 11, 10, …, 1, 12).
int columnOfSlot(int slot, Arrangement a);
int columnOfSlot(int slot, Arrangement a, const model::NumberTable& table);
int columnLeft(int column);
int ballTop(int n);  // 48 + 38 * ((n - 1) / 12)

}  // namespace corvanta::board
