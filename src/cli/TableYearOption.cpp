// The --year option of the commands whose texts follow a number table.
#include <charconv>

#include "cli/Command.h"
#include "model/NumberModel.h"
#include "predict/LunarDate.h"

namespace corvanta::cli {

bool tableYear(const std::string& value, bool given, int& year, std::string& error) {
  year = model::kTableYear;
  if (!given && value.empty()) return true;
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
  return true;
}

}  // namespace corvanta::cli
