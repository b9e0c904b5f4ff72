// A date typed on the command line, YYYY-MM-DD, for predict and lunar.
#include "cli/Command.h"
#include "predict/LunarDate.h"

namespace corvanta::cli {

namespace {
// YYYY-MM-DD (month and day of one or two digits), whatever the numbers are.
bool dateShape(const std::string& s, int& year, int& month, int& day) {
  int* parts[] = {&year, &month, &day};
  const std::size_t maxDigits[] = {4, 2, 2};
  std::size_t at = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && (at >= s.size() || s[at++] != '-')) return false;
    std::size_t digits = 0;
    *parts[k] = 0;
    for (; at < s.size() && s[at] >= '0' && s[at] <= '9' && digits < maxDigits[k]; ++at, ++digits)
      *parts[k] = *parts[k] * 10 + (s[at] - '0');
    if (digits == 0 || (k == 0 && digits != 4)) return false;
  }
  return at == s.size();
}
}  // namespace

std::optional<int> dateArgument(std::string_view command, const std::string& text, predict::GregorianDate& date) {
  int year = 0, month = 0, day = 0;
  if (!dateShape(text, year, month, day))
    return usageError(command, "'" + text + "' is not a date: dates are written YYYY-MM-DD");
  date = {year, month, day};
  // The Gregorian calendar has no 2018-02-30.
  if (!predict::isValidDate(date)) return usageError(command, "the date " + text + " does not exist");
  return std::nullopt;
}

}  // namespace corvanta::cli
