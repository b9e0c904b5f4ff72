// Gregorian date arithmetic and the Chinese lunar date beside it.
#include <gtest/gtest.h>

#include <algorithm>

#include "predict/LunarDate.h"
#include "support/RunCli.h"
#include "text/Gbk.h"

namespace {

using namespace corvanta;
using predict::GregorianDate;

std::string lunarText(const GregorianDate& d) {
  predict::LunarDate l;
  if (!predict::lunarDate(d, l)) return "(none)";
  return text::utf8(predict::lunarDateText(l));
}

// Dates checked against the Hong Kong Observatory's Gregorian-Lunar conversion
// tables: new years, leap months, and the days around new moons and principal
// terms that fall within minutes of midnight in UTC+8, where a calendar
// computed carelessly (or in another time zone) moves a month by a day.
TEST(LunarDate, KnownDates) {
  struct Case {
    GregorianDate date;
    const char* text;
  };
  const Case cases[] = {
      // New years, and the last day of the year before.
      {{1900, 1, 31}, "庚子(鼠)年正月初一"},
      {{1954, 2, 2}, "癸巳(蛇)年腊月廿九"},
      {{1954, 2, 3}, "甲午(马)年正月初一"},  // new moon 23:55
      {{2018, 2, 15}, "丁酉(鸡)年腊月三十"},
      {{2018, 2, 16}, "戊戌(狗)年正月初一"},
      {{2027, 2, 5}, "丙午(马)年腊月廿九"},
      {{2027, 2, 6}, "丁未(羊)年正月初一"},  // new moon 23:56
      {{2030, 2, 2}, "己酉(鸡)年腊月三十"},
      {{2030, 2, 3}, "庚戌(狗)年正月初一"},  // new moon 00:07
      {{2033, 1, 31}, "癸丑(牛)年正月初一"},
      {{2100, 2, 9}, "庚申(猴)年正月初一"},
      // Leap months.
      {{1917, 3, 23}, "丁巳(蛇)年闰二月初一"},
      {{1922, 6, 25}, "壬戌(狗)年闰五月初一"},
      {{1984, 11, 23}, "甲子(鼠)年闰十月初一"},
      {{1987, 7, 25}, "丁卯(兔)年六月三十"},
      {{1987, 7, 26}, "丁卯(兔)年闰六月初一"},  // the term of 1987-08-24 00:10 decides
      {{2017, 7, 23}, "丁酉(鸡)年闰六月初一"},
      {{2020, 4, 23}, "庚子(鼠)年四月初一"},
      {{2020, 5, 23}, "庚子(鼠)年闰四月初一"},
      {{2023, 3, 22}, "癸卯(兔)年闰二月初一"},
      {{2033, 12, 22}, "癸丑(牛)年闰冬月初一"},  // the leap month of 2033 is the 11th
      {{2034, 1, 20}, "癸丑(牛)年腊月初一"},
      {{2034, 2, 19}, "甲寅(虎)年正月初一"},
      // New moons a few minutes from midnight.
      {{1996, 7, 15}, "丙子(鼠)年五月三十"},
      {{1996, 7, 16}, "丙子(鼠)年六月初一"},  // 00:15
      {{1999, 1, 17}, "戊寅(虎)年腊月初一"},  // 23:46
      {{2012, 8, 17}, "壬辰(龙)年七月初一"},  // 23:54
      {{2018, 11, 7}, "戊戌(狗)年九月三十"},
      {{2018, 11, 8}, "戊戌(狗)年十月初一"},  // 00:02
      {{2057, 9, 27}, "丁丑(牛)年八月廿九"},
      {{2057, 9, 28}, "丁丑(牛)年九月初一"},  // seconds before midnight
      // Before 1929 the almanacs counted in Beijing local time: these months
      // begin a day earlier than UTC+8 gives, as the observatory's table has it.
      {{1914, 11, 16}, "甲寅(虎)年九月廿九"},
      {{1914, 11, 17}, "甲寅(虎)年十月初一"},
      {{1916, 2, 3}, "丙辰(龙)年正月初一"},
      {{1920, 11, 10}, "庚申(猴)年十月初一"},
      // Other days.
      {{2018, 1, 1}, "丁酉(鸡)年冬月十五"},
      {{2000, 1, 1}, "己卯(兔)年冬月廿五"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lunarText(c.date), c.text);
  }
  predict::LunarDate l;
  ASSERT_TRUE(predict::lunarDate({2018, 2, 16}, l));
  EXPECT_EQ(l, (predict::LunarDate{35, 1, false, 1}));
}

// Every day of the date control's range has a lunar date, and day by day the
// calendar moves as a lunar calendar must: the next day of the month, or day 1
// of the next month after a month of 29 or 30 days; months follow in order, a
// leap month after the month of its number, at most one a year; the cycle year
// changes only on the first day of month 1.
TEST(LunarDate, WholeRangeStepsDayByDay) {
  const GregorianDate first{1900, 1, 1}, last{2100, 12, 31};
  predict::LunarDate prev;
  ASSERT_TRUE(predict::lunarDate(first, prev));
  int leapMonths = 0, years = 0;
  for (GregorianDate d = predict::addDays(first, 1);; d = predict::addDays(d, 1)) {
    predict::LunarDate cur;
    ASSERT_TRUE(predict::lunarDate(d, cur)) << d.year << "-" << d.month << "-" << d.day;
    SCOPED_TRACE(::testing::Message() << d.year << "-" << d.month << "-" << d.day);
    if (cur.day != 1) {
      ASSERT_EQ(cur.day, prev.day + 1);
      ASSERT_EQ(cur.month, prev.month);
      ASSERT_EQ(cur.leapMonth, prev.leapMonth);
      ASSERT_EQ(cur.cycleYear, prev.cycleYear);
    } else {
      ASSERT_TRUE(prev.day == 29 || prev.day == 30);
      if (cur.leapMonth) {
        ASSERT_FALSE(prev.leapMonth);
        ASSERT_EQ(cur.month, prev.month);
        ++leapMonths;
      } else {
        ASSERT_EQ(cur.month, prev.month % 12 + 1);
      }
      const bool newYear = cur.month == 1 && !cur.leapMonth;
      ASSERT_EQ(cur.cycleYear, newYear ? prev.cycleYear % 60 + 1 : prev.cycleYear);
      years += newYear;
    }
    prev = cur;
    if (d == last) break;
  }
  EXPECT_EQ(years, 201);      // lunar new years 1900 .. 2100
  EXPECT_EQ(leapMonths, 74);  // seven in every nineteen years, near enough
}

TEST(LunarDate, OutsideTheTableThereIsNoDate) {
  const auto first = predict::lunarTableFirstDay(), last = predict::lunarTableLastDay();
  predict::LunarDate l;
  EXPECT_TRUE(predict::lunarDate(first, l));
  EXPECT_EQ(l.month, 1);
  EXPECT_EQ(l.day, 1);
  EXPECT_TRUE(predict::lunarDate(last, l));
  EXPECT_EQ(l.month, 12);
  EXPECT_FALSE(predict::lunarDate(predict::addDays(first, -1), l));
  EXPECT_FALSE(predict::lunarDate(predict::addDays(last, 1), l));
  EXPECT_FALSE(predict::lunarDate({2018, 2, 30}, l));
  // The table reaches past both ends of the date control's range.
  EXPECT_LT(first.year, 1900);
  EXPECT_GT(last.year, 2100);
}

TEST(LunarDate, DayAndMonthNames) {
  struct Case {
    int day;
    const char* name;
  };
  const Case days[] = {{1, "初一"},  {9, "初九"},  {10, "初十"}, {11, "十一"}, {19, "十九"},
                       {20, "二十"}, {21, "廿一"}, {29, "廿九"}, {30, "三十"}};
  for (const auto& c : days) EXPECT_EQ(text::utf8(predict::lunarDayName(c.day)), c.name);
  EXPECT_EQ(text::utf8(predict::lunarMonthName(11, false)), "冬月");
  EXPECT_EQ(text::utf8(predict::lunarMonthName(12, false)), "腊月");
  EXPECT_EQ(text::utf8(predict::lunarMonthName(6, true)), "闰六月");
  EXPECT_EQ(text::utf8(predict::cycleYearName(1)), "甲子");
  EXPECT_EQ(text::utf8(predict::cycleYearName(60)), "癸亥");
  EXPECT_EQ(text::utf8(predict::yearAnimalName(60)), "猪");
}

TEST(CliLunar, OneLinePerDay) {
  using corvanta::testing::runCli;
  int rc = -1;
  EXPECT_EQ(runCli("lunar 2027-02-05 2027-02-07", &rc),
            "2027-02-05\t丙午(马)年腊月廿九\n2027-02-06\t丁未(羊)年正月初一\n2027-02-07\t丁未(羊)年正月初二\n");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(runCli("lunar 2018-11-8", &rc), "2018-11-08\t戊戌(狗)年十月初一\n");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(runCli("lunar 2018-02-16 --gbk", &rc), "2018-02-16\t" + text::gbk("戊戌(狗)年正月初一") + "\n");
  // Across a year end the lines follow the days one by one.
  const std::string year = runCli("lunar 2020-12-31 2021-12-31", &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(std::count(year.begin(), year.end(), '\n'), 366);
  EXPECT_EQ(year.substr(year.rfind("2021-12-31")), "2021-12-31\t辛丑(牛)年冬月廿八\n");

  for (const char* args : {"lunar", "lunar 2018-02-30", "lunar 2018-02-16 2018-02-15", "lunar 1800-01-01",
                           "lunar 2100-01-01 2200-01-01", "lunar a b c"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(runCli(args, &rc), "");
    EXPECT_EQ(rc, 2);
  }
}

TEST(GregorianDates, StepAcrossMonthAndYearEnds) {
  struct Case {
    GregorianDate from;
    int days;
    GregorianDate to;
  };
  const Case cases[] = {
      {{2018, 12, 31}, 1, {2019, 1, 1}}, {{2019, 1, 1}, -1, {2018, 12, 31}},  {{2020, 2, 28}, 1, {2020, 2, 29}},
      {{2019, 2, 28}, 1, {2019, 3, 1}},  {{2000, 3, 1}, -1, {2000, 2, 29}},   {{1900, 3, 1}, -1, {1900, 2, 28}},
      {{2018, 4, 30}, 1, {2018, 5, 1}},  {{2018, 2, 16}, 365, {2019, 2, 16}},
  };
  for (const auto& c : cases) EXPECT_EQ(predict::addDays(c.from, c.days), c.to);
}

TEST(GregorianDates, ParseIsoDates) {
  GregorianDate d;
  EXPECT_TRUE(predict::parseIsoDate("2018-02-16", d));
  EXPECT_EQ(d, (GregorianDate{2018, 2, 16}));
  EXPECT_TRUE(predict::parseIsoDate("2020-2-29", d));
  EXPECT_EQ(d, (GregorianDate{2020, 2, 29}));
  for (const char* bad :
       {"2019-02-29", "2018-13-01", "2018-00-10", "2018-04-31", "18-02-16", "2018/02/16", "2018-02-16x", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(predict::parseIsoDate(bad, d));
  }
}

}  // namespace
