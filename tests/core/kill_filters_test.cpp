/*
 * Checks the kill-filter table against the form's layout in kForm, then drives a NumberBoard
 * through applyKillFilter, toggleBall and clickZodiac and reads it back. killedBalls and
 * markedSlots turn the board into ascending lists of balls 1–49 and slots 1–12, so results compare
 * with sorted vectors. The board tests fix these rules: the last write to a ball decides its
 * state, and clearing a filter revives and unmarks all its balls and slots even where another
 * ticked filter or an earlier click covers them. A zodiac click overrides a ticked filter for that
 * slot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "board/KillFilters.h"
#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

using text::gbk;

std::vector<int> killedBalls(const NumberBoard& b) {
  std::vector<int> v;
  for (int n = 1; n <= 49; ++n)
    if (b.ballState(n) == BallState::Killed) v.push_back(n);
  return v;
}

std::vector<int> markedSlots(const NumberBoard& b) {
  std::vector<int> v;
  for (int k = 1; k <= 12; ++k)
    if (b.zodiacChecked(k)) v.push_back(k);
  return v;
}

// Names in the table are GBK control names, so the UTF-8 suffix gets the "A选择框_" prefix and is
// converted. An unknown name throws, so a typo fails the test instead of dereferencing null.
const KillFilter& filter(const char* utf8Name) {
  const auto* f = findKillFilter(gbk(std::string("A选择框_") + utf8Name));
  if (!f) throw std::out_of_range(utf8Name);
  return *f;
}

// The form as the board's design lists it: group box, its caption, then each
// filter as "name(caption)class" separated by spaces.
struct FormGroup {
  const char* control;
  const char* caption;
  // Each item is name(caption)class. For example "尾0(0)0尾" means control A选择框_尾0, caption 0 and
  // class 0尾.
  const char* filters;
};
// The 13 groups in the order of filterGroups(), and their items in the order of the flat
// killFilters() list: 12+17+8+10+10+10+8+8+6+11+7+6+7 = 120 filters.
const FormGroup kForm[] = {
    {"A分组框2", "杀大小尾、尾数",
     "小尾(小尾)小尾 大尾(大尾)大尾 尾0(0)0尾 尾1(1)1尾 尾2(2)2尾 尾3(3)3尾 尾4(4)4尾 "
     "尾9(9)9尾 尾8(8)8尾 尾7(7)7尾 尾6(6)6尾 尾5(5)5尾"},
    {"A分组框6", "杀合数",
     "合小(合小)合小 合大(合大)合大 合双(合双)合双 合单(合单)合单 合1(1)01合 合2(2)02合 合3(3)03合 "
     "合4(4)04合 合5(5)05合 合10(10)10合 合9(9)09合 合8(8)08合 合7(7)07合 合6(6)06合 "
     "合11(11)11合 合12(12)12合 合13(13)13合"},
    {"A分组框10", "杀大小、半波",
     "小(小)小 大(大)大 红单(红单)红单 蓝单(蓝单)蓝单 绿单(绿单)绿单 绿双(绿双)绿双 蓝双(蓝双)蓝双 "
     "红双(红双)红双"},
    {"A分组框11", "杀半头",
     "4头双(4头双)4头双 4头单(4头单)4头单 3头双(3头双)3头双 3头单(3头单)3头单 2头双(2头双)2头双 "
     "2头单(2头单)2头单 1头双(1头双)1头双 1头单(1头单)1头单 0头双(0头双)0头双 0头单(0头单)0头单"},
    {"A分组框3", "杀合尾",
     "0合尾(0)0合尾 1合尾(1)1合尾 2合尾(2)2合尾 3合尾(3)3合尾 4合尾(4)4合尾 9合尾(9)9合尾 "
     "8合尾(8)8合尾 7合尾(7)7合尾 6合尾(6)6合尾 5合尾(5)5合尾"},
    {"A分组框1", "杀五行",
     "金号(金)金号 木号(木)木号 水号(水)水号 火号(火)火号 土号(土)土号 "
     "土肖(土)土肖 火肖(火)火肖 水肖(水)水肖 木肖(木)木肖 金肖(金)金肖"},
    {"A分组框9", "杀单双、家野、半单双",
     "野兽(野兽)野兽 家畜(家畜)家畜 双(双)双 单(单)单 小单(小单)小单 小双(小双)小双 大单(大单)大单 "
     "大双(大双)大双"},
    {"A分组框4", "杀波色、头数（门数）",
     "0头(0头)0头 1头(1头)1头 2头(2头)2头 3头(3头)3头 4头(4头)4头 红波(红波)红波 蓝波(蓝波)蓝波 "
     "绿波(绿波)绿波"},
    {"A分组框15", "杀阴阳肖、吉凶肖、单双笔画肖",
     "双笔画生肖(双笔画生肖)双笔画生肖 单笔画生肖(单笔画生肖)单笔画生肖 凶肖(凶肖)凶肖 阳肖(阳肖)阳肖 "
     "吉肖(吉肖)吉肖 阴肖(阴肖)阴肖"},
    {"A分组框8", "杀段数、天地肖、前后肖",
     "天肖(天肖)天肖 地肖(地肖)地肖 前肖(前肖)前肖 后肖(后肖)后肖 7段(7)7段 6段(6)6段 5段(5)5段 "
     "4段(4)4段 3段(3)3段 2段(2)2段 1段(1)1段"},
    {"A分组框12", "杀模三、模四",
     "4余3(4余3)4余3 4余2(4余2)4余2 4余1(4余1)4余1 4余0(4余0)4余0 3余2(3余2)3余2 3余1(3余1)3余1 "
     "3余0(3余0)3余0"},
    {"A分组框7", "杀模六", "6余5(6余5)6余5 6余4(6余4)6余4 6余3(6余3)6余3 6余2(6余2)6余2 6余1(6余1)6余1 6余0(6余0)6余0"},
    {"A分组框5", "杀模七",
     "7余6(7余6)7余6 7余5(7余5)7余5 7余4(7余4)7余4 7余3(7余3)7余3 7余2(7余2)7余2 7余1(7余1)7余1 "
     "7余0(7余0)7余0"},
};

TEST(KillFilters, TableIsTheFormsGroupsNamesCaptionsAndClassesInOrder) {
  ASSERT_EQ(filterGroups().size(), std::size(kForm));
  std::size_t i = 0;
  for (std::size_t g = 0; g < std::size(kForm); ++g) {
    EXPECT_EQ(filterGroups()[g].control, gbk(kForm[g].control));
    EXPECT_EQ(filterGroups()[g].caption, gbk(kForm[g].caption));
    std::istringstream in(kForm[g].filters);
    // i is not reset per group, because it indexes the flat list that runs across all groups.
    for (std::string item; in >> item; ++i) {
      const auto open = item.find('('), close = item.find(')');
      // Asserted before indexing, so a table shorter than the form stops the test instead of
      // reading past its end.
      ASSERT_LT(i, killFilters().size());
      const auto& f = killFilters()[i];
      SCOPED_TRACE(item);
      EXPECT_EQ(f.control, gbk("A选择框_" + item.substr(0, open)));
      EXPECT_EQ(f.caption, gbk(item.substr(open + 1, close - open - 1)));
      EXPECT_EQ(f.className, gbk(item.substr(close + 1)));
      // A filter's group is the position of its group box in kForm.
      EXPECT_EQ(f.group, static_cast<int>(g));
    }
  }
  // Both counts are needed: the first shows the form lists 120 items, the second that the table
  // has no extra ones.
  EXPECT_EQ(i, 120u);
  EXPECT_EQ(killFilters().size(), 120u);
  EXPECT_EQ(findKillFilter(gbk("A选择框_累计")), nullptr) << "the cumulative box is no kill filter";
}

TEST(KillFilters, ExactlyThirtyMarkTheGivenSlots) {
  // The thirty classes that are made of whole zodiac slots, with the slots each one marks.
  const std::pair<const char*, std::vector<int>> marked[] = {
      {"3余0", {3, 6, 9, 12}},
      {"3余1", {1, 4, 7, 10}},
      {"3余2", {2, 5, 8, 11}},
      {"4余0", {4, 8, 12}},
      {"4余1", {1, 5, 9}},
      {"4余2", {2, 6, 10}},
      {"4余3", {3, 7, 11}},
      {"6余0", {6, 12}},
      {"6余1", {1, 7}},
      {"6余2", {2, 8}},
      {"6余3", {3, 9}},
      {"6余4", {4, 10}},
      {"6余5", {5, 11}},
      {"金肖", {2, 3}},
      {"木肖", {8, 9}},
      {"水肖", {11, 12}},
      {"火肖", {5, 6}},
      {"土肖", {1, 4, 7, 10}},
      {"天肖", {3, 5, 7, 8, 10, 12}},
      {"地肖", {1, 2, 4, 6, 9, 11}},
      {"前肖", {6, 7, 8, 9, 10, 11}},
      {"后肖", {1, 2, 3, 4, 5, 12}},
      {"家畜", {1, 2, 4, 5, 10, 12}},
      {"野兽", {3, 6, 7, 8, 9, 11}},
      {"阴肖", {1, 5, 6, 7, 11, 12}},
      {"阳肖", {2, 3, 4, 8, 9, 10}},
      {"吉肖", {2, 4, 5, 6, 7, 8}},
      {"凶肖", {1, 3, 9, 10, 11, 12}},
      {"单笔画生肖", {2, 5, 6, 7, 11, 12}},
      {"双笔画生肖", {1, 3, 4, 8, 9, 10}},
  };
  int withSlots = 0;
  for (const auto& f : killFilters()) {
    const auto* expected =
        std::find_if(std::begin(marked), std::end(marked), [&](auto& m) { return gbk(m.first) == f.className; });
    SCOPED_TRACE(text::utf8(f.control));
    // Every other filter, such as the tails or 单, kills numbers but marks no slot.
    if (expected == std::end(marked)) {
      EXPECT_TRUE(f.markedSlots.empty());
      continue;
    }
    ++withSlots;
    EXPECT_EQ(f.markedSlots, expected->second);
    // The marked slots are exactly the whole slots of the class, and the class is their union.
    std::vector<int> unionOfSlots;
    for (int k : f.markedSlots)
      for (int n : model::numbersOfSlot(k)) unionOfSlots.push_back(n);
    // The class members are compared as an ascending list, so the slot numbers are sorted first.
    std::sort(unionOfSlots.begin(), unionOfSlots.end());
    EXPECT_EQ(unionOfSlots, model::findClass(f.className)->members);
  }
  EXPECT_EQ(withSlots, 30);
}

TEST(KillFilters, LastWriteWinsAcrossFilters) {
  NumberBoard b;
  // Tick 1尾, tick 单, clear 1尾: the tail-1 numbers live again although 单 is ticked.
  applyKillFilter(b, filter("尾1"), true);
  applyKillFilter(b, filter("单"), true);
  EXPECT_TRUE(markedSlots(b).empty()) << "单 kills six whole slots but marks none";
  EXPECT_EQ(killedBalls(b).size(), 25u);
  applyKillFilter(b, filter("尾1"), false);
  for (int n : {1, 11, 21, 31, 41}) EXPECT_EQ(b.ballState(n), BallState::Live) << n;
  EXPECT_EQ(b.ballState(3), BallState::Killed);
}

TEST(KillFilters, ClearingUnmarksSlotsAnotherFilterAlsoMarks) {
  NumberBoard b;
  applyKillFilter(b, filter("家畜"), true);
  applyKillFilter(b, filter("3余1"), true);
  // 家畜 marks {1,2,4,5,10,12} and 3余1 marks {1,4,7,10}; together they mark {1,2,4,5,7,10,12}.
  EXPECT_EQ(markedSlots(b), (std::vector<int>{1, 2, 4, 5, 7, 10, 12}));
  applyKillFilter(b, filter("3余1"), false);
  // Clearing 3余1 unmarks all four of its slots, including 1, 4 and 10 that 家畜 also marks, so only
  // {2,5,12} stay marked.
  EXPECT_EQ(markedSlots(b), (std::vector<int>{2, 5, 12}));
  for (int k : {1, 4, 7, 10}) {
    EXPECT_EQ(b.zodiacHoverColour(k), kUnmarkedHoverColour);
    for (int n : model::numbersOfSlot(k)) EXPECT_EQ(b.ballState(n), BallState::Live) << n;
  }
  for (int k : {2, 5, 12}) {
    EXPECT_EQ(b.zodiacHoverColour(k), kMarkedHoverColour);
    for (int n : model::numbersOfSlot(k)) EXPECT_EQ(b.ballState(n), BallState::Killed) << n;
  }
}

TEST(KillFilters, EarthZodiacAndRemainderOneAreTheSameWrite) {
  for (const char* other : {"土肖", "3余1"}) {
    NumberBoard b;
    applyKillFilter(b, filter("土肖"), true);
    applyKillFilter(b, filter("3余1"), true);
    // Both filters mark slots 1, 4, 7 and 10: five numbers in slot 1 and four in each of the
    // others give 17 killed balls.
    EXPECT_EQ(killedBalls(b).size(), 17u);
    EXPECT_EQ(markedSlots(b), (std::vector<int>{1, 4, 7, 10}));
    // Clearing either one of the two empties the board, so the two ticks act as one write, not as
    // counted layers.
    applyKillFilter(b, filter(other), false);
    EXPECT_TRUE(killedBalls(b).empty()) << other;
    EXPECT_TRUE(markedSlots(b).empty()) << other;
  }
}

TEST(KillFilters, SmallClassesAndBallClicks) {
  NumberBoard b;
  // 合13 only kills 49, the one number whose digits add up to 13.
  applyKillFilter(b, filter("合13"), true);
  EXPECT_EQ(killedBalls(b), std::vector<int>{49});
  applyKillFilter(b, filter("合13"), false);
  applyKillFilter(b, filter("0头双"), true);
  EXPECT_EQ(killedBalls(b), (std::vector<int>{2, 4, 6, 8}));
  applyKillFilter(b, filter("0头双"), false);
  // A ball killed by its own click comes back when a filter over it is cleared.
  b.toggleBall(7);
  applyKillFilter(b, filter("7余0"), true);
  applyKillFilter(b, filter("7余0"), false);
  EXPECT_EQ(b.ballState(7), BallState::Live);
  EXPECT_TRUE(killedBalls(b).empty());
}

TEST(KillFilters, ZodiacClickOverridesATickedFilter) {
  NumberBoard b;
  applyKillFilter(b, filter("6余1"), true);
  // Slot 7 is one of the two slots 6余1 marks. Releasing it unmarks it and revives its numbers,
  // while slot 1 stays marked and killed.
  b.clickZodiac(7, false);  // the user releases 肖07
  EXPECT_EQ(markedSlots(b), std::vector<int>{1});
  for (int n : model::numbersOfSlot(7)) EXPECT_EQ(b.ballState(n), BallState::Live);
  for (int n : model::numbersOfSlot(1)) EXPECT_EQ(b.ballState(n), BallState::Killed);
}

}  // namespace
}  // namespace corvanta::board
