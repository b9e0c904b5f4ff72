#include "predict/LunarDate.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <regex>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::predict {

namespace {

std::chrono::year_month_day toYmd(const GregorianDate& d) {
  return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

std::chrono::sys_days toDays(const GregorianDate& d) { return std::chrono::sys_days{toYmd(d)}; }

GregorianDate fromDays(std::chrono::sys_days days) {
  const std::chrono::year_month_day r{days};
  return {static_cast<int>(r.year()), static_cast<int>(static_cast<unsigned>(r.month())),
          static_cast<int>(static_cast<unsigned>(r.day()))};
}

// One lunar year: the Gregorian date of its first day, the lengths of its
// months (one bit a month, the first month in the highest of `monthCount`
// bits, 1 = 30 days, 0 = 29 days) and its leap month (0 = none), which
// follows the ordinary month of the same number.
struct LunarYear {
  int year, month, day;
  unsigned lengths;
  int monthCount;
  int leapMonth;

  int monthDays(int i) const { return (lengths >> (monthCount - 1 - i)) & 1U ? 30 : 29; }
  int totalDays() const {
    int n = 0;
    for (int i = 0; i < monthCount; ++i) n += monthDays(i);
    return n;
  }
};

constexpr LunarYear kLunarYears[] = {
#include "predict/LunarTable.inc"
};

}  // namespace

bool isValidDate(const GregorianDate& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  return toYmd(d).ok();
}

GregorianDate addDays(const GregorianDate& d, int n) { return fromDays(toDays(d) + std::chrono::days{n}); }

bool parseIsoDate(const std::string& s, GregorianDate& out) {
  static const std::regex form(R"((\d{4})-(\d{1,2})-(\d{1,2}))");
  std::smatch m;
  if (!std::regex_match(s, m, form)) return false;
  const GregorianDate d{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  if (!isValidDate(d)) return false;
  out = d;
  return true;
}

int lunarYearOf(const GregorianDate& d) {
  LunarDate l;
  if (!lunarDate(d, l)) return 0;
  // The cycle year of Gregorian year Y is ((Y - 4) mod 60) + 1; before the
  // lunar new year the day still belongs to the year before.
  return ((d.year - 4) % 60 + 60) % 60 + 1 == l.cycleYear ? d.year : d.year - 1;
}

GregorianDate lunarTableFirstDay() {
  const auto& first = kLunarYears[0];
  return {first.year, first.month, first.day};
}

GregorianDate lunarTableLastDay() {
  const auto& last = std::end(kLunarYears)[-1];
  return addDays({last.year, last.month, last.day}, last.totalDays() - 1);
}

bool lunarDate(const GregorianDate& d, LunarDate& out) {
  if (!isValidDate(d)) return false;
  const auto day = toDays(d);
  // The last lunar year that begins on or before the day.
  const auto after = std::upper_bound(std::begin(kLunarYears), std::end(kLunarYears), day,
                                      [](std::chrono::sys_days t, const LunarYear& y) {
                                        return t < toDays({y.year, y.month, y.day});
                                      });
  if (after == std::begin(kLunarYears)) return false;
  const LunarYear& y = after[-1];
  int offset = static_cast<int>((day - toDays({y.year, y.month, y.day})).count());
  for (int i = 0; i < y.monthCount; ++i) {
    if (offset >= y.monthDays(i)) {
      offset -= y.monthDays(i);
      continue;
    }
    LunarDate r;
    // Lunar year Y begins in Gregorian year Y; 4 CE was a 甲子 year.
    r.cycleYear = ((y.year - 4) % 60 + 60) % 60 + 1;
    r.leapMonth = y.leapMonth != 0 && i == y.leapMonth;
    r.month = (y.leapMonth != 0 && i >= y.leapMonth) ? i : i + 1;
    r.day = offset + 1;
    out = r;
    return true;
  }
  return false;  // after the table's last year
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
