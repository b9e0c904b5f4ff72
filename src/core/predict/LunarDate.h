#pragma once
// The Chinese lunar date of a Gregorian date and its usual Chinese writing:
// 戊戌(狗)年正月初一, 闰四月 for a leap month. The lunar months come from a table
// computed from the new moons and principal solar terms in China Standard Time
// (scripts/gen-lunar-table.py).
#include <string>

namespace corvanta::predict {

struct GregorianDate {
  int year = 2018, month = 1, day = 1;
  bool operator==(const GregorianDate&) const = default;
};

// True for a real calendar date (leap years included).
bool isValidDate(const GregorianDate& d);
// The date n days later (earlier for negative n), across month and year ends.
GregorianDate addDays(const GregorianDate& d, int n);
// "YYYY-MM-DD" (one- or two-digit month and day accepted); false when it is no date.
bool parseIsoDate(const std::string& s, GregorianDate& out);

struct LunarDate {
  int cycleYear = 1;  // 1..60 in the sexagenary cycle, 1 = 甲子
  int month = 1;      // 1..12
  bool leapMonth = false;
  int day = 1;  // 1..30
  bool operator==(const LunarDate&) const = default;
};

// The lunar date of d; false outside the table (see lunarTableFirstDay and
// lunarTableLastDay).
bool lunarDate(const GregorianDate& d, LunarDate& out);
// The Gregorian year in which the lunar year of d began (2018 for 2019-01-20),
// or 0 outside the table.
int lunarYearOf(const GregorianDate& d);
// The first and last Gregorian days the lunar table covers.
GregorianDate lunarTableFirstDay();
GregorianDate lunarTableLastDay();

// GBK names: "戊戌" for the cycle year, "狗" for its animal, "正月".."腊月"
// (with 闰 before a leap month), "初一".."三十".
std::string cycleYearName(int cycleYear);
std::string yearAnimalName(int cycleYear);
std::string lunarMonthName(int month, bool leap);
std::string lunarDayName(int day);
// "戊戌(狗)年正月初一" (GBK).
std::string lunarDateText(const LunarDate& d);

}  // namespace corvanta::predict
