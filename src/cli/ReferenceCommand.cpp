#include <cstdio>

#include "cli/Command.h"
#include "model/NumberModel.h"

namespace corvanta::cli {
namespace {

int reference(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  int year = 0;
  std::string error;
  if (!takeTableYear(args, year, error)) {
    std::fprintf(stderr, "corvanta-cli: %s\n", error.c_str());
    return 2;
  }
  if (!args.empty()) {
    std::fprintf(stderr, "usage: corvanta-cli reference [--gbk] [--year YYYY]\n");
    return 2;
  }
  writeGbkText(model::referenceText(model::numberTable(year)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("reference",
                     "reference [--gbk] [--year YYYY]  the number-attributes reference text (table of 2018, or of YYYY)",
                     reference);

}  // namespace corvanta::cli
