// corvanta-cli lunar: the lunar date of every day in a range, as the prediction
// page's date control shows it.
#include <cstdio>
#include <string>
#include <tuple>

#include "cli/Command.h"
#include "predict/LunarDate.h"

namespace corvanta::cli {
namespace {

std::string isoText(const predict::GregorianDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

bool before(const predict::GregorianDate& a, const predict::GregorianDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

int lunar(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  predict::GregorianDate from, to;
  if (args.empty() || args.size() > 2 || !predict::parseIsoDate(args[0], from) ||
      !predict::parseIsoDate(args.size() == 2 ? args[1] : args[0], to)) {
    std::fprintf(stderr, "usage: corvanta-cli lunar FROM [TO] [--gbk]   (dates as YYYY-MM-DD)\n");
    return 2;
  }
  if (before(to, from)) {
    std::fprintf(stderr, "corvanta-cli: %s is before %s\n", isoText(to).c_str(), isoText(from).c_str());
    return 2;
  }
  const auto first = predict::lunarTableFirstDay(), last = predict::lunarTableLastDay();
  if (before(from, first) || before(last, to)) {
    std::fprintf(stderr, "corvanta-cli: the lunar calendar covers %s to %s\n", isoText(first).c_str(),
                 isoText(last).c_str());
    return 2;
  }
  std::string out;
  for (auto d = from;; d = predict::addDays(d, 1)) {
    predict::LunarDate l;
    predict::lunarDate(d, l);  // inside the table, checked above
    out += isoText(d) + "\t" + predict::lunarDateText(l) + "\n";
    if (d == to) break;
  }
  writeGbkText(out, gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("lunar", "lunar FROM [TO] [--gbk]   the lunar date of every day, YYYY-MM-DD<TAB>text", lunar);

}  // namespace corvanta::cli
