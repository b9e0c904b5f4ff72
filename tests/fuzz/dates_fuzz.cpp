// Typed dates, the lunar date and the date-time texts. Input: a flag byte, the
// date as typed ("2018-2-16"), then (after the byte 0x1E) raw bytes read as a
// day offset and a local date and time.
//  - a date that parses is a real date, and written out again parses the same;
//  - moving n days and back returns to the date;
//  - the lunar date of a day and of the next one step as a lunar calendar
//    does: the next day, or day 1 of the next month;
//  - the date-time texts hold no character they should have replaced.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "predict/LunarDate.h"
#include "predict/Prediction.h"
#include "text/DateTime.h"
#include "text/Gbk.h"

namespace {

using corvanta::fuzz::check;
namespace pr = corvanta::predict;

std::int32_t int32At(std::string_view s, std::size_t at) {
  std::int32_t v = 0;
  if (s.size() >= at + 4) std::memcpy(&v, s.data() + at, 4);
  return v;
}

// A date as yyyymmdd, so that dates compare as numbers.
long dayNumber(const pr::GregorianDate& d) { return static_cast<long>(d.year) * 10000 + d.month * 100 + d.day; }

void checkLunar(const pr::GregorianDate& d) {
  pr::LunarDate today, tomorrow;
  const long day = dayNumber(d);
  const bool inTable = day >= dayNumber(pr::lunarTableFirstDay()) && day < dayNumber(pr::lunarTableLastDay());
  const bool known = pr::lunarDate(d, today) && pr::lunarDate(pr::addDays(d, 1), tomorrow);
  check(known == inTable, "a lunar date exactly for the days of the table");
  if (!known) return;
  for (const auto& l : {today, tomorrow}) {
    check(l.cycleYear >= 1 && l.cycleYear <= 60 && l.month >= 1 && l.month <= 12 && l.day >= 1 && l.day <= 30,
          "a lunar date in range");
    check(!pr::lunarMonthName(l.month, l.leapMonth).empty() && !pr::lunarDayName(l.day).empty(), "lunar names");
  }
  if (tomorrow.day != 1) {
    check(tomorrow.day == today.day + 1 && tomorrow.month == today.month && tomorrow.leapMonth == today.leapMonth &&
              tomorrow.cycleYear == today.cycleYear,
          "the next day within a lunar month");
  } else {
    check(today.day >= 29, "a lunar month has 29 or 30 days");
    const bool leapAfter = tomorrow.leapMonth && !today.leapMonth && tomorrow.month == today.month;
    const bool next = !tomorrow.leapMonth && tomorrow.month == today.month % 12 + 1;
    check(leapAfter || next, "a new lunar month follows the last one");
    check((tomorrow.cycleYear != today.cycleYear) == (next && tomorrow.month == 1), "a lunar year begins at 正月");
  }
  const std::string text = pr::lunarDateText(today);
  check(!text.empty() && corvanta::text::utf8(text).find("年") != std::string::npos, "the lunar date text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  corvanta::fuzz::Parts in(data, size);
  const unsigned flags = in.flags();
  const std::string typed(in.next());
  const std::string_view raw = in.rest();

  pr::GregorianDate d;
  if (pr::parseIsoDate(typed, d)) {
    check(pr::isValidDate(d) && d.year >= 0 && d.year <= 9999, "a parsed date is a real date");
    char again[32];
    std::snprintf(again, sizeof again, "%04d-%d-%d", d.year, d.month, d.day);
    pr::GregorianDate e;
    check(pr::parseIsoDate(again, e) && e == d, "a date written out parses the same");
  } else {
    // Any date of the years the date control offers, and a few beyond.
    d = {1890 + static_cast<int>(static_cast<std::uint32_t>(int32At(raw, 0)) % 220), 1 + static_cast<int>(flags % 12),
         1 + static_cast<int>((flags >> 4) % 28)};
  }
  // The date control steps one day at a time; the offset stays within 300 years.
  const int n = int32At(raw, 4) % 110000;
  const pr::GregorianDate moved = pr::addDays(d, n);
  check(pr::isValidDate(moved) && pr::addDays(moved, -n) == d, "moving n days and back");
  checkLunar(d);
  if (flags & 1) checkLunar(moved);

  const pr::Prediction p = pr::predictFor(d.year, d.month, d.day);
  check(!pr::predictionText(p, "t", "s").empty(), "a prediction text");

  const corvanta::text::LocalDateTime t{int32At(raw, 8),  int32At(raw, 12), int32At(raw, 16),
                                        int32At(raw, 20), int32At(raw, 24), int32At(raw, 28)};
  const std::string dashed = corvanta::text::utf8(corvanta::text::dashedDateTimeText(t));
  for (const char* unit : {"年", "月", "日", "时", "分", "秒"})
    check(dashed.find(unit) == std::string::npos, "the dashed date-time replaces every unit");
  check(corvanta::text::utf8(corvanta::text::dateTimeText(t)).find("日") != std::string::npos, "a date-time text");
  return 0;
}
