// The --year option of the commands whose texts follow a number table.
#include <charconv>
#include <ctime>

#include "cli/Command.h"
#include "model/NumberModel.h"
#include "predict/LunarDate.h"
#include "settings/Options.h"
#include "settings/SettingsFile.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

text::LocalDateTime localNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Without --year: the table 号码表年份 of the `--ini` file chooses today (the
// option stays in args for the command to take), else the default, the
// current lunar year's, as in the window.
bool defaultTableYear(const Args& args, int& year, std::string& error) {
  settings::TableYearChoice choice = settings::kDefaultTableYear;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--ini") continue;
    if (i + 1 >= args.size()) {
      error = "--ini needs a file";
      return false;
    }
    // A settings file that cannot be read would quietly mean the default table.
    std::string ini;
    if (!readWholeFile(args[i + 1], ini, error, std::size_t{1} << 20)) return false;
    year = settings::tableYearOf(settings::SettingsFile(args[i + 1]), localNow());
    return true;
  }
  year = settings::tableYearOn(choice, localNow());
  return true;
}

}  // namespace

std::string tableHeading(int year) { return text::gbk("号码表：") + model::tableName(year); }

bool takeTableYear(Args& args, int& year, std::string& error) {
  if (!defaultTableYear(args, year, error)) return false;
  for (auto it = args.begin(); it != args.end(); ++it) {
    std::string value;
    auto last = it;
    if (*it == "--year") {
      if (it + 1 == args.end()) {
        error = "--year needs a year, as in --year 2025";
        return false;
      }
      value = *(it + 1);
      last = it + 1;
    } else if (it->starts_with("--year=")) {
      value = it->substr(7);
    } else {
      continue;
    }
    const int first = predict::lunarYearOf(predict::lunarTableFirstDay());
    const int final = predict::lunarYearOf(predict::lunarTableLastDay());
    int y = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), y);
    if (ec != std::errc() || end != value.data() + value.size() || value.size() != 4) {
      error = "--year needs a four-digit year, not '" + value + "'";
      return false;
    }
    if (y < first || y > final) {
      error = "no number table for " + value + ": the lunar calendar covers the years " + std::to_string(first) +
              " to " + std::to_string(final);
      return false;
    }
    year = y;
    args.erase(it, last + 1);
    return true;
  }
  return true;
}

}  // namespace corvanta::cli
