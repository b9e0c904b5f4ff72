// Gregorian date arithmetic and the Chinese lunar date beside it.
#include <gtest/gtest.h>

#include "predict/LunarDate.h"
#include "text/Gbk.h"

namespace {

using namespace corvanta;
using predict::GregorianDate;

TEST(LunarDate, KnownDates) {
  struct Case { GregorianDate date; const char* text; };
  const Case cases[] = {
      {{2018, 2, 16}, "戊戌(狗)年正月初一"},
      {{2018, 2, 15}, "丁酉(鸡)年腊月三十"},
      {{2018, 1, 1}, "丁酉(鸡)年冬月十五"},
      {{2000, 1, 1}, "己卯(兔)年冬月廿五"},
      {{2020, 5, 23}, "庚子(鼠)年闰四月初一"},
      {{2020, 4, 23}, "庚子(鼠)年四月初一"},
      {{2023, 3, 22}, "癸卯(兔)年闰二月初一"},
      {{2024, 2, 10}, "甲辰(龙)年正月初一"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    predict::LunarDate l;
    ASSERT_TRUE(predict::lunarDate(c.date, l));
    EXPECT_EQ(text::utf8(predict::lunarDateText(l)), c.text);
  }
  predict::LunarDate l;
  ASSERT_TRUE(predict::lunarDate({2018, 2, 16}, l));
  EXPECT_EQ(l, (predict::LunarDate{35, 1, false, 1}));
}

TEST(LunarDate, DayAndMonthNames) {
  struct Case { int day; const char* name; };
  const Case days[] = {{1, "初一"}, {9, "初九"}, {10, "初十"}, {11, "十一"}, {19, "十九"},
                       {20, "二十"}, {21, "廿一"}, {29, "廿九"}, {30, "三十"}};
  for (const auto& c : days) EXPECT_EQ(text::utf8(predict::lunarDayName(c.day)), c.name);
  EXPECT_EQ(text::utf8(predict::lunarMonthName(11, false)), "冬月");
  EXPECT_EQ(text::utf8(predict::lunarMonthName(12, false)), "腊月");
  EXPECT_EQ(text::utf8(predict::lunarMonthName(6, true)), "闰六月");
  EXPECT_EQ(text::utf8(predict::cycleYearName(1)), "甲子");
  EXPECT_EQ(text::utf8(predict::cycleYearName(60)), "癸亥");
  EXPECT_EQ(text::utf8(predict::yearAnimalName(60)), "猪");
}

TEST(GregorianDates, StepAcrossMonthAndYearEnds) {
  struct Case { GregorianDate from; int days; GregorianDate to; };
  const Case cases[] = {
      {{2018, 12, 31}, 1, {2019, 1, 1}},  {{2019, 1, 1}, -1, {2018, 12, 31}},
      {{2020, 2, 28}, 1, {2020, 2, 29}},  {{2019, 2, 28}, 1, {2019, 3, 1}},
      {{2000, 3, 1}, -1, {2000, 2, 29}},  {{1900, 3, 1}, -1, {1900, 2, 28}},
      {{2018, 4, 30}, 1, {2018, 5, 1}},   {{2018, 2, 16}, 365, {2019, 2, 16}},
  };
  for (const auto& c : cases) EXPECT_EQ(predict::addDays(c.from, c.days), c.to);
}

TEST(GregorianDates, ParseIsoDates) {
  GregorianDate d;
  EXPECT_TRUE(predict::parseIsoDate("2018-02-16", d));
  EXPECT_EQ(d, (GregorianDate{2018, 2, 16}));
  EXPECT_TRUE(predict::parseIsoDate("2020-2-29", d));
  EXPECT_EQ(d, (GregorianDate{2020, 2, 29}));
  for (const char* bad : {"2019-02-29", "2018-13-01", "2018-00-10", "2018-04-31", "18-02-16", "2018/02/16",
                          "2018-02-16x", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(predict::parseIsoDate(bad, d));
  }
}

}  // namespace
