/*
 * Checks NumberBoard's 49 balls, its twelve zodiac slots and its layout helpers. Every ball starts
 * Live, and the live count and its caption change only when updateLiveCount runs. Clicking a
 * zodiac slot sets all of that slot's balls at once, and each changed ball and slot is reported to
 * the observers. Zodiac marks are kept apart from ball states, and the layout is checked for both
 * arrangements.
 */
#include <gtest/gtest.h>

#include "board/NumberBoard.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

// Refreshes before reading, because liveCount() on its own returns the value from the last
// refresh.
int liveCount(NumberBoard& b) {
  b.updateLiveCount();
  return b.liveCount();
}

TEST(NumberBoard, StartsAllLiveAndCountsOnlyWhenRefreshed) {
  NumberBoard b;
  // Before any refresh the caption carries no number at all.
  EXPECT_EQ(b.countCaption(), text::gbk("号码数："));
  b.toggleBall(7);
  EXPECT_EQ(b.liveCount(), 0) << "the count follows on the next refresh only";
  // One ball killed out of 49 leaves 48.
  EXPECT_EQ(liveCount(b), 48);
  EXPECT_EQ(b.countCaption(), text::gbk("号码数：48码"));
  b.toggleBall(7);
  EXPECT_EQ(b.ballState(7), BallState::Live);
  EXPECT_EQ(liveCount(b), 49);
  EXPECT_EQ(b.countCaption(), text::gbk("号码数：49码"));
  for (int n = 1; n <= 49; ++n) b.setBallState(n, BallState::Killed);
  EXPECT_EQ(liveCount(b), 0);
  EXPECT_EQ(b.countCaption(), text::gbk("号码数：0码"));
}

TEST(NumberBoard, ZodiacClickKillsAndRevivesItsSlot) {
  NumberBoard b;
  b.toggleBall(13);  // killed by a ball click first
  // Checking slot 1 kills all five members, including ball 13, which is already dead, so 49 - 5 =
  // 44 are live.
  b.clickZodiac(1, true);
  for (int n : {1, 13, 25, 37, 49}) EXPECT_EQ(b.ballState(n), BallState::Killed) << n;
  EXPECT_TRUE(b.zodiacChecked(1));
  EXPECT_EQ(b.zodiacHoverColour(1), kMarkedHoverColour);
  EXPECT_EQ(liveCount(b), 44);
  // Unchecking revives every member, including 13, even though it was killed by a ball click.
  b.clickZodiac(1, false);
  for (int n : {1, 13, 25, 37, 49}) EXPECT_EQ(b.ballState(n), BallState::Live) << n;
  EXPECT_EQ(b.zodiacHoverColour(1), kUnmarkedHoverColour);
  EXPECT_EQ(liveCount(b), 49);
}

TEST(NumberBoard, MarksAndBallsAreIndependent) {
  NumberBoard b;
  // A mark changes only the slot, while clickZodiac changes its balls.
  b.setZodiacMark(5, true);
  EXPECT_EQ(b.ballState(5), BallState::Live) << "a mark does not touch the members";
  b.clickZodiac(5, true);
  b.toggleBall(17);
  EXPECT_TRUE(b.zodiacChecked(5)) << "a ball click leaves the zodiac button checked";
  EXPECT_EQ(b.ballState(17), BallState::Live);
}

TEST(NumberBoard, ObserversSeeEveryChange) {
  NumberBoard b;
  std::vector<int> balls, slots;
  b.setBallObserver([&](int n) { balls.push_back(n); });
  b.setZodiacObserver([&](int s) { slots.push_back(s); });
  b.clickZodiac(2, true);
  // One call per member ball in ascending order, then one for the slot.
  EXPECT_EQ(balls, (std::vector<int>{2, 14, 26, 38}));
  EXPECT_EQ(slots, (std::vector<int>{2}));
}

TEST(Arrangement, ColumnsOfBothArrangements) {
  for (int slot = 1; slot <= 12; ++slot) EXPECT_EQ(columnOfSlot(slot, Arrangement::Number), slot);
  // In the zodiac arrangement slots 1 to 11 run right to left over columns 11 to 1, and slot 12
  // stays in column 12.
  const int zodiacColumns[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 12};
  for (int slot = 1; slot <= 12; ++slot) EXPECT_EQ(columnOfSlot(slot, Arrangement::Zodiac), zodiacColumns[slot - 1]);
  // Columns 1 and 12 are (482 - 20) / 11 = 42 pixels apart per step, and balls 1 and 12 share the
  // top row.
  EXPECT_EQ(columnLeft(1), 20);
  EXPECT_EQ(columnLeft(12), 482);
  EXPECT_EQ(ballTop(1), 48);
  EXPECT_EQ(ballTop(12), 48);
  // Ball 13 opens the second row, 38 pixels lower, and ball 49 sits in the fifth row: 48 + 4 * 38
  // = 200.
  EXPECT_EQ(ballTop(13), 86);
  EXPECT_EQ(ballTop(49), 200);
}

}  // namespace
}  // namespace corvanta::board
