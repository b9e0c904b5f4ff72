#include <cstdio>

#include "cli/Command.h"
#include "stats/StatisticsCounter.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

// The statistics report of a file or of standard input.
int stats(const Args& in) {
  Args args = in;
  const bool gbkBytes = takeFlag(args, "--gbk");
  const bool noFilter = takeFlag(args, "--no-bracket-filter");
  if (args.size() > 1) {
    std::fprintf(stderr, "corvanta-cli stats: one input file at most\n");
    return 2;
  }
  std::string input, error;
  if (!readInput(args, input, error)) {
    std::fprintf(stderr, "corvanta-cli stats: %s\n", error.c_str());
    return 1;
  }
  const std::string gbkInput = gbkBytes ? input : text::gbk(input);
  writeGbkText(stats::statisticsReport(gbkInput, !noFilter), gbkBytes);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("stats", "stats [FILE] [--gbk] [--no-bracket-filter]   the statistics report of a file or stdin",
                     stats);

}  // namespace corvanta::cli
