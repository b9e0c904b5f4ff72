// corvanta-cli lunar: the lunar date of every day in a range, as the prediction
// page's date control shows it.
#include <cstdio>
#include <string>
#include <tuple>

#include "cli/Command.h"
#include "predict/LunarDate.h"

namespace corvanta::cli {
namespace {

// Zero-pads each field, e.g. year 2024, month 2, day 9 gives "2024-02-09".
std::string isoText(const predict::GregorianDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// Compares year, then month, then day, e.g. 2024-12-31 is before 2025-01-01 because the year
// decides first.
bool before(const predict::GregorianDate& a, const predict::GregorianDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

const CommandInfo kLunar{"lunar",
                         "usage: corvanta-cli lunar FROM [TO] [--gbk]\n"
                         "\n"
                         "The Chinese lunar date of every day from FROM to TO (both YYYY-MM-DD; TO is\n"
                         "FROM when left out), one line a day: the date, a tab and the lunar date.\n"
                         "\n"
                         "  --gbk          GBK bytes instead of UTF-8\n"
                         "  -h, --help     this help\n"};

int lunar(const Args& args) {
  bool gbkOut = false;
  Options opts(kLunar);
  opts.flag("--gbk", gbkOut).operand("FROM").optionalOperand("TO");
  if (auto code = opts.parse(args)) return *code;
  const auto& dates = opts.operands();
  predict::GregorianDate from, to;
  if (auto code = dateArgument(kLunar.name, dates[0], from)) return *code;
  // With one operand TO is FROM, so a single date prints one line.
  if (auto code = dateArgument(kLunar.name, dates.size() == 2 ? dates[1] : dates[0], to)) return *code;
  if (before(to, from)) return usageError(kLunar.name, isoText(to) + " is before " + isoText(from));
  const auto first = predict::lunarTableFirstDay(), last = predict::lunarTableLastDay();
  // Both ends are checked against the table before the loop, so every lunarDate call inside it
  // stays in range.
  if (before(from, first) || before(last, to))
    return usageError(kLunar.name, "the lunar calendar covers " + isoText(first) + " to " + isoText(last));
  std::string out;
  // The loop breaks only after appending `to`, so TO is included; 2024-02-09 to 2024-02-10 gives
  // two lines. `to` is not before `from`, so the loop reaches it.
  for (auto d = from;; d = predict::addDays(d, 1)) {
    predict::LunarDate l;
    predict::lunarDate(d, l);  // inside the table, checked above
    out += isoText(d) + "\t" + predict::lunarDateText(l) + "\n";
    if (d == to) break;
  }
  // The GBK lines go out as UTF-8, or as GBK bytes with --gbk.
  writeGbkText(out, gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kLunar, "the lunar date of every day, YYYY-MM-DD<TAB>text", lunar);

}  // namespace corvanta::cli
