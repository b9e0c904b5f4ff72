/*
 * Checks the number model's class catalogue: the member counts of each family's classes, which
 * families split the numbers into disjoint parts, chosen edge classes, the sum-tail classes as
 * unions of digit-sum classes, the attributes of 49, the 2018 slot-to-animal order, and the
 * element tables for two years. Family and class names are looked up in GBK. The one exception is
 * membersOf, which passes its UTF-8 name straight to classNamed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::model {
namespace {
using text::gbk;

// Returns a copy of the member list, so the tests can compare and merge these vectors freely.
std::vector<int> membersOf(const char* utf8) { return classNamed(utf8).members; }

TEST(NumberModel, FamiliesHaveTheDocumentedSizes) {
  struct Case {
    const char* family;
    std::vector<std::size_t> sizes;
  };
  // Each vector lists the member counts in the order classesOfFamily returns the classes, so order
  // matters. For example, tail 0 holds only 10, 20, 30 and 40, which makes 4 + 9×5 = 49.
  const std::vector<Case> cases{
      {"尾数类", {4, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"合尾类", {4, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"合数类", {2, 3, 4, 5, 5, 5, 5, 5, 5, 4, 3, 2, 1}},
      {"段数类", {7, 7, 7, 7, 7, 7, 7}},
      {"头数（门数）类", {9, 10, 10, 10, 10}},
      {"波色类", {17, 16, 16}},
      {"半波类", {8, 9, 8, 8, 9, 7}},
      {"半单双", {12, 12, 13, 12}},
      {"模三类", {16, 17, 16}},
      {"模四类", {12, 13, 12, 12}},
      {"模六类", {8, 9, 8, 8, 8, 8}},
      {"模七类", {7, 7, 7, 7, 7, 7, 7}},
      {"单双类", {25, 24}},
      {"合单双", {25, 24}},
      {"大小类", {24, 25}},
      {"大小尾", {24, 25}},
      {"合大小", {24, 25}},
      {"码类", {12, 12, 12, 13, 24, 25, 25, 24, 25, 24, 24, 25}},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> sizes;
    for (const auto* cls : classesOfFamily(gbk(c.family))) sizes.push_back(cls->members.size());
    EXPECT_EQ(sizes, c.sizes) << c.family;
  }
  // 五行类: five number classes of 2018, then five animal classes.
  std::vector<std::size_t> elements;
  for (const auto* cls : classesOfFamily(gbk("五行类"))) elements.push_back(cls->members.size());
  // The first five counts add up to 10+11+10+10+8 = 49, and so do the animal classes: 8×4+17 = 49.
  EXPECT_EQ(elements, (std::vector<std::size_t>{10, 11, 10, 10, 8, 8, 8, 8, 8, 17}));
  // 生肖类: 12 slots, 12 animals, 6 pairs of halves.
  const auto zodiac = classesOfFamily(gbk("生肖类"));
  // 36 = 12 slots + 12 animals + 6 pairs of halves (12 classes).
  ASSERT_EQ(zodiac.size(), 36u);
  EXPECT_EQ(zodiac[0]->members.size(), 5u);
  // Slot 1 is the dog in 2018 and holds 1, 13, 25, 37 and 49. The rooster's slot 2 stops at 38, so
  // it has only 4 members.
  EXPECT_EQ(classNamed("狗").members.size(), 5u);
  EXPECT_EQ(classNamed("鸡").members.size(), 4u);
  // Each pair of halves covers 25 + 24 = 49 numbers.
  for (const char* half : {"地肖", "后肖", "家畜", "阴肖", "凶肖", "双笔画生肖"})
    EXPECT_EQ(classNamed(half).members.size(), 25u) << half;
  for (const char* half : {"天肖", "前肖", "野兽", "阳肖", "吉肖", "单笔画生肖"})
    EXPECT_EQ(classNamed(half).members.size(), 24u) << half;
}

TEST(NumberModel, EveryFamilyPartitionsTheNumbers) {
  std::set<std::string> families;
  for (const auto& c : catalogue()) families.insert(c.family);
  for (const auto& f : families) {
    // These families hold overlapping classes: two element splits, slots with animals and halves,
    // and the 码 classes, whose sizes add to well over 49.
    if (f == gbk("五行类") || f == gbk("生肖类") || f == gbk("码类")) continue;
    std::multiset<int> seen;
    for (const auto* c : classesOfFamily(f)) seen.insert(c->members.begin(), c->members.end());
    // A multiset of 49 with 49 distinct values means each number appears exactly once across the
    // family.
    EXPECT_EQ(seen.size(), 49u) << text::utf8(f);
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 49u) << text::utf8(f);
  }
}

TEST(NumberModel, EdgeClasses) {
  EXPECT_EQ(membersOf("0尾"), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(membersOf("0合尾"), (std::vector<int>{19, 28, 37, 46}));
  // Only 49 has digit sum 4+9 = 13.
  EXPECT_EQ(membersOf("13合"), (std::vector<int>{49}));
  EXPECT_EQ(membersOf("01合"), (std::vector<int>{1, 10}));
  EXPECT_EQ(membersOf("0头双"), (std::vector<int>{2, 4, 6, 8}));
  EXPECT_EQ(membersOf("01肖"), (std::vector<int>{1, 13, 25, 37, 49}));
  EXPECT_EQ(membersOf("土肖"), membersOf("3余1"));
  EXPECT_EQ(membersOf("东　码"), (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
  // Lookup matches the exact bytes, so an ASCII space does not match the full-width space in the
  // stored name.
  EXPECT_EQ(findClass(gbk("东 码")), nullptr) << "the name holds a full-width space";
  EXPECT_EQ(membersOf("楼上码").size(), 25u);
  EXPECT_EQ(membersOf("外围码").size(), 24u);
  EXPECT_EQ(membersOf("红单"), (std::vector<int>{1, 7, 13, 19, 23, 29, 35, 45}));
}

TEST(NumberModel, SumTailsAreUnionsOfDigitSums) {
  auto unite = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
  };
  // The numbers with digit sum 10 (19, 28, 37, 46) are exactly those whose sum ends in 0.
  EXPECT_EQ(membersOf("0合尾"), membersOf("10合"));
  EXPECT_EQ(membersOf("1合尾"), unite(membersOf("01合"), membersOf("11合")));
  EXPECT_EQ(membersOf("2合尾"), unite(membersOf("02合"), membersOf("12合")));
  EXPECT_EQ(membersOf("3合尾"), unite(membersOf("03合"), membersOf("13合")));
  // From 4 upward only one digit sum fits, because sums 14..19 cannot occur: the largest digit sum
  // in 1..49 is 13.
  for (int k = 4; k <= 9; ++k)
    EXPECT_EQ(classNamed(std::to_string(k) + "合尾").members, classNamed("0" + std::to_string(k) + "合").members);
}

TEST(NumberModel, FortyNineAttributes) {
  const auto& a = attributes(49);
  EXPECT_TRUE(a.isBig);
  EXPECT_TRUE(a.isOdd);
  EXPECT_EQ(a.digitSum, 13);
  EXPECT_TRUE(a.isSumOdd);
  EXPECT_TRUE(a.isSumBig);
  EXPECT_TRUE(a.isTailBig);
  EXPECT_EQ(a.wave, Wave::Green);
  // 49 lies in the last of seven segments of seven (43..49), and 49 = 7×7 gives remainder 0.
  EXPECT_EQ(a.segment, 7);
  EXPECT_EQ(a.mod7, 0);
  EXPECT_EQ(a.zodiacSlot, 1);
  EXPECT_EQ(animalName(a.zodiac), gbk("狗"));
  for (const char* name : {"4头单", "大", "单", "合单", "合大", "大尾", "绿波", "7段", "7余0"}) {
    const auto& m = membersOf(name);
    EXPECT_NE(std::find(m.begin(), m.end(), 49), m.end()) << name;
  }
  // Thresholds: 24/25, digit sum 6/7, tail 4/5.
  EXPECT_FALSE(attributes(24).isBig);
  EXPECT_TRUE(attributes(25).isBig);
  EXPECT_FALSE(attributes(15).isSumBig);
  EXPECT_TRUE(attributes(16).isSumBig);
  EXPECT_FALSE(attributes(14).isTailBig);
}

TEST(NumberModel, ZodiacOrderOf2018) {
  const char* animals[] = {"狗", "鸡", "猴", "羊", "马", "蛇", "龙", "兔", "虎", "牛", "鼠", "猪"};
  // Slot n holds the numbers with (number − 1) % 12 == n − 1, as slot 12 shows with 12, 24, 36 and
  // 48.
  for (int slot = 1; slot <= 12; ++slot) EXPECT_EQ(animalName(animalOfSlot(slot)), gbk(animals[slot - 1]));
  EXPECT_EQ(numbersOfSlot(12), (std::vector<int>{12, 24, 36, 48}));
}

TEST(NumberModel, NayinRuleGivesTheYearTables) {
  // The 2018 table of the number five-element classes.
  const std::map<Element, std::vector<int>> y2018{
      {Element::Metal, {4, 5, 18, 19, 26, 27, 34, 35, 48, 49}},
      {Element::Wood, {1, 8, 9, 16, 17, 30, 31, 38, 39, 46, 47}},
      {Element::Water, {6, 7, 14, 15, 22, 23, 36, 37, 44, 45}},
      {Element::Fire, {2, 3, 10, 11, 24, 25, 32, 33, 40, 41}},
      {Element::Earth, {12, 13, 20, 21, 28, 29, 42, 43}},
  };
  for (const auto& [e, numbers] : y2018)
    for (int n : numbers) EXPECT_EQ(numberElement(n, 2018), e) << n;
  // 2004's 金 line of the reference text.
  std::vector<int> metal2004;
  for (int n = 1; n <= 49; ++n)
    if (numberElement(n, 2004) == Element::Metal) metal2004.push_back(n);
  // The element of a number depends on the year: 2004 puts 12, 13, 20 and 21 under 金, which 2018
  // puts under 土.
  EXPECT_EQ(metal2004, (std::vector<int>{4, 5, 12, 13, 20, 21, 34, 35, 42, 43}));
}

}  // namespace
}  // namespace corvanta::model
