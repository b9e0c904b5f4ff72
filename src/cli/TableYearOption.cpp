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

// Without --year: the table 号码表年份 of the --ini file chooses today, else
// the default, the current lunar year's, as in the window.
bool defaultTableYear(const std::string& iniFile, int& year, std::string& error) {
  if (!iniFile.empty()) {
    // A settings file that cannot be read would quietly mean the default table.
    std::string ini;
    if (!readWholeFile(iniFile, ini, error, std::size_t{1} << 20)) return false;
    year = settings::tableYearOf(settings::SettingsFile(iniFile), localNow());
    return true;
  }
  year = settings::tableYearOn(settings::kDefaultTableYear, localNow());
  return true;
}

}  // namespace

std::string tableHeading(int year) { return text::gbk("号码表：") + model::tableName(year); }

bool tableYear(const std::string& value, bool given, const std::string& iniFile, int& year, std::string& error) {
  if (!given && value.empty()) return defaultTableYear(iniFile, year, error);
  const int first = predict::lunarYearOf(predict::lunarTableFirstDay());
  const int final = predict::lunarYearOf(predict::lunarTableLastDay());
  int y = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), y);
  if (ec != std::errc() || end != value.data() + value.size() || value.size() != 4) {
    error = "--year needs a four-digit year, not '" + value + "'";
    return false;
  }
  if (y < first || y > final) {
    error = "no number table for " + value + ": the lunar calendar covers the years " + std::to_string(first) + " to " +
            std::to_string(final);
    return false;
  }
  year = y;
  return true;
}

}  // namespace corvanta::cli
