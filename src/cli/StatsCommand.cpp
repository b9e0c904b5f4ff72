#include <cstdio>

#include "cli/Command.h"
#include "model/NumberModel.h"
#include "stats/StatisticsCounter.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

// The statistics report of a file or of standard input.
int stats(const Args& in) {
  Args args = in;
  const bool gbkBytes = takeFlag(args, "--gbk");
  const bool noFilter = takeFlag(args, "--no-bracket-filter");
  int year = 0;
  std::string ini, tableError;
  if (!takeTableYear(args, year, tableError) || !takeValue(args, "--ini", ini)) {
    std::fprintf(stderr, "corvanta-cli stats: %s\n", tableError.empty() ? "--ini needs a file" : tableError.c_str());
    return 2;
  }
  if (args.size() > 1) {
    std::fprintf(stderr, "corvanta-cli stats: one input file at most\n");
    return 2;
  }
  std::string input, error;
  if (!readInput(args, input, error)) {
    std::fprintf(stderr, "corvanta-cli stats: %s\n", error.c_str());
    return 1;
  }
  // A file the program wrote is GBK, text from a terminal or an editor mostly
  // UTF-8: GBK text is not valid UTF-8 in practice, so the bytes tell which.
  std::string gbkInput;
  if (!inputAsGbk(input, gbkBytes, gbkInput)) {
    std::fprintf(stderr, "corvanta-cli stats: %s is neither UTF-8 nor GBK text (--gbk reads it as GBK anyway)\n",
                 args.empty() || args[0] == "-" ? "standard input" : args[0].c_str());
    return 1;
  }
  // The animal and element words count the numbers of the table, as in the window.
  writeGbkText(tableHeading(year) + "\r\n" + stats::statisticsReport(gbkInput, !noFilter, model::numberTable(year)), gbkBytes);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("stats", "stats [FILE] [--gbk] [--no-bracket-filter] [--year YYYY] [--ini INI]   the statistics report of a file or stdin\n"
                     "  (UTF-8 or GBK input, told apart by its bytes; --gbk: GBK in and out), headed by the table\n"
                     "  its animal and element words count (the current lunar year's, 号码表年份 of INI, or YYYY's)",
                     stats);

}  // namespace corvanta::cli
