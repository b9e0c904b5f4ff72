#include <cstdio>

#include "cli/Command.h"
#include "model/NumberModel.h"
#include "stats/StatisticsCounter.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

const CommandInfo kStats{
    "stats",
    "usage: corvanta-cli stats [FILE] [--gbk] [--no-bracket-filter] [--year YYYY]\n"
    "                          [--ini INI]\n"
    "\n"
    "The statistics report of a file, or of standard input without FILE or with\n"
    "\"-\". The input may be UTF-8 or GBK, told apart by its bytes.\n"
    "\n"
    "  --no-bracket-filter  count bracketed spans too (removed by default)\n"
    "  --year YYYY    the animal and element words count the numbers of the lunar\n"
    "                 year YYYY's table (default: the current lunar year's, or the\n"
    "                 one 号码表年份 of INI chooses); the report is headed by it\n"
    "  --ini INI      the settings file whose 号码表年份 chooses the table\n"
    "  --gbk          read the input as GBK whatever it is; GBK bytes out, with\n"
    "                 CR LF line ends\n"
    "  -h, --help     this help\n"};

// The statistics report of a file or of standard input.
int stats(const Args& args) {
  bool gbkBytes = false, noFilter = false, yearGiven = false;
  std::string yearText, ini, tableError;
  Options opts(kStats);
  opts.flag("--gbk", gbkBytes)
      .flag("--no-bracket-filter", noFilter)
      .value("--year", yearText, "YYYY", &yearGiven)
      .value("--ini", ini, "INI")
      .optionalOperand("FILE");
  if (auto code = opts.parse(args)) return *code;
  int year = 0;
  if (!tableYear(yearText, yearGiven, ini, year, tableError))
    return yearGiven ? usageError(kStats.name, tableError) : failure(kStats.name, tableError);
  std::string input, error;
  if (!readInput(opts.operands(), input, error)) return failure(kStats.name, error);
  // A file the program wrote is GBK, text from a terminal or an editor mostly
  // UTF-8: GBK text is not valid UTF-8 in practice, so the bytes tell which.
  std::string gbkInput;
  if (!inputAsGbk(input, gbkBytes, gbkInput)) {
    const auto& files = opts.operands();
    return failure(kStats.name, (files.empty() || files[0] == "-" ? std::string("standard input") : files[0]) +
                                    " is neither UTF-8 nor GBK text (--gbk reads it as GBK anyway)");
  }
  // The animal and element words count the numbers of the table, as in the window.
  writeGbkText(tableHeading(year) + "\r\n" + stats::statisticsReport(gbkInput, !noFilter, model::numberTable(year)),
               gbkBytes);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kStats, "the statistics report of a file or standard input", stats);

}  // namespace corvanta::cli
