#include <cstdio>

#include "cli/Command.h"
#include "stats/StatisticsCounter.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

const CommandInfo kStats{
    "stats",
    "usage: corvanta-cli stats [FILE] [--gbk] [--no-bracket-filter]\n"
    "\n"
    "The statistics report of a file, or of standard input without FILE or with\n"
    "\"-\". The input may be UTF-8 or GBK, told apart by its bytes.\n"
    "\n"
    "  --no-bracket-filter  count bracketed spans too (removed by default)\n"
    "  --gbk          read the input as GBK whatever it is; GBK bytes out, with\n"
    "                 CR LF line ends\n"
    "  -h, --help     this help\n"};

// The statistics report of a file or of standard input.
int stats(const Args& args) {
  bool gbkBytes = false, noFilter = false;
  Options opts(kStats);
  opts.flag("--gbk", gbkBytes).flag("--no-bracket-filter", noFilter).optionalOperand("FILE");
  if (auto code = opts.parse(args)) return *code;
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
  writeGbkText(stats::statisticsReport(gbkInput, !noFilter), gbkBytes);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kStats, "the statistics report of a file or standard input", stats);

}  // namespace corvanta::cli
