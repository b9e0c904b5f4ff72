#include "predict/LunarDate.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <array>
#include <chrono>
#include <memory>
#include <regex>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::predict {

namespace {

std::chrono::year_month_day toYmd(const GregorianDate& d) {
  return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

// The two calendars, built once per thread; both count in GMT so that noon of
// the Gregorian day lands on the same civil day in the Chinese calendar.
struct Calendars {
  std::unique_ptr<icu::Calendar> gregorian;
  std::unique_ptr<icu::Calendar> chinese;
  Calendars() {
    UErrorCode status = U_ZERO_ERROR;
    auto* g = new icu::GregorianCalendar(*icu::TimeZone::getGMT(), status);
    // Proleptic Gregorian: no switch to the Julian calendar in 1582.
    g->setGregorianChange(-8.64e15, status);
    gregorian.reset(g);
    chinese.reset(icu::Calendar::createInstance(*icu::TimeZone::getGMT(),
                                                icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status)) {
      gregorian.reset();
      chinese.reset();
    }
  }
};

}  // namespace

bool isValidDate(const GregorianDate& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  return toYmd(d).ok();
}

GregorianDate addDays(const GregorianDate& d, int n) {
  const std::chrono::sys_days moved = std::chrono::sys_days{toYmd(d)} + std::chrono::days{n};
  const std::chrono::year_month_day r{moved};
  return {static_cast<int>(r.year()), static_cast<int>(static_cast<unsigned>(r.month())),
          static_cast<int>(static_cast<unsigned>(r.day()))};
}

bool parseIsoDate(const std::string& s, GregorianDate& out) {
  static const std::regex form(R"((\d{4})-(\d{1,2})-(\d{1,2}))");
  std::smatch m;
  if (!std::regex_match(s, m, form)) return false;
  const GregorianDate d{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  if (!isValidDate(d)) return false;
  out = d;
  return true;
}

bool lunarDate(const GregorianDate& d, LunarDate& out) {
  thread_local Calendars cals;
  if (!cals.gregorian || !cals.chinese) return false;
  UErrorCode status = U_ZERO_ERROR;
  cals.gregorian->clear();
  cals.gregorian->set(d.year, d.month - 1, d.day, 12, 0, 0);
  const UDate t = cals.gregorian->getTime(status);
  cals.chinese->setTime(t, status);
  LunarDate r;
  r.cycleYear = cals.chinese->get(UCAL_YEAR, status);
  r.month = cals.chinese->get(UCAL_MONTH, status) + 1;
  r.leapMonth = cals.chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
  r.day = cals.chinese->get(UCAL_DATE, status);
  if (U_FAILURE(status)) return false;
  out = r;
  return true;
}

std::string cycleYearName(int cycleYear) {
  static const std::array<const char*, 10> stems{"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  static const std::array<const char*, 12> branches{"子", "丑", "寅", "卯", "辰", "巳",
                                                    "午", "未", "申", "酉", "戌", "亥"};
  const int i = ((cycleYear - 1) % 60 + 60) % 60;
  return text::gbk(stems[i % 10]) + text::gbk(branches[i % 12]);
}

std::string yearAnimalName(int cycleYear) {
  // The branch 子 is the year of the rat, which is animal 0 of the number model.
  const int i = ((cycleYear - 1) % 60 + 60) % 60;
  return model::animalName(i % 12);
}

std::string lunarMonthName(int month, bool leap) {
  static const std::array<const char*, 12> names{"正月", "二月", "三月", "四月", "五月", "六月",
                                                 "七月", "八月", "九月", "十月", "冬月", "腊月"};
  if (month < 1 || month > 12) return {};
  return (leap ? text::gbk("闰") : std::string()) + text::gbk(names[month - 1]);
}

std::string lunarDayName(int day) {
  static const std::array<const char*, 10> digits{"十", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  if (day < 1 || day > 30) return {};
  if (day == 10) return text::gbk("初十");
  if (day == 20) return text::gbk("二十");
  if (day == 30) return text::gbk("三十");
  static const std::array<const char*, 3> tens{"初", "十", "廿"};
  return text::gbk(tens[day / 10]) + text::gbk(digits[day % 10]);
}

std::string lunarDateText(const LunarDate& d) {
  return cycleYearName(d.cycleYear) + "(" + yearAnimalName(d.cycleYear) + ")" + text::gbk("年") +
         lunarMonthName(d.month, d.leapMonth) + lunarDayName(d.day);
}

}  // namespace corvanta::predict
