#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "predict/LunarDate.h"
#include "predict/Prediction.h"

namespace corvanta::cli {

// predict --backtest FILE ... (PredictBacktest.cpp).
int predictBacktest(const Args& args);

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

// Whether the Gregorian calendar has this day (2018-02-30 it has not).
bool calendarDay(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static const int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= length[month - 1] + (month == 2 && leap ? 1 : 0);
}

int predict(const Args& in) {
  for (const std::string& a : in)
    if (a == "--backtest") return predictBacktest(in);
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  std::string site = siteAddress();
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it == "--site" && it + 1 != args.end()) {
      site = *(it + 1);
      args.erase(it, it + 2);
      break;
    }
  }
  predict::GregorianDate date;
  int year = 0, month = 0, day = 0;
  if (args.size() != 1 || !dateShape(args[0], year, month, day)) {
    std::fprintf(stderr, "usage: corvanta-cli predict YYYY-MM-DD [--site URL] [--gbk]\n"
                         "       corvanta-cli predict --backtest FILE [--last N] [--csv] [--gbk] [--ini INI]\n");
    return 2;
  }
  if (!calendarDay(year, month, day)) {
    std::fprintf(stderr, "corvanta-cli predict: the date %s does not exist\n", args[0].c_str());
    return 1;
  }
  if (!predict::parseIsoDate(args[0], date)) {
    std::fprintf(stderr, "corvanta-cli predict: no prediction for the date %s\n", args[0].c_str());
    return 1;
  }
  const auto p = predict::predictFor(date.year, date.month, date.day);
  writeGbkText(predict::predictionText(p, predict::kProgramTitle, predict::siteLine(site)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("predict",
                     "predict YYYY-MM-DD [--site URL] [--gbk]  the prediction text for a draw date; "
                     "predict --backtest FILE [--last N] [--csv] [--gbk] [--ini INI]  how the prediction of each "
                     "draw's date would have done on the special numbers, against a fair draw",
                     predict);

}  // namespace corvanta::cli
