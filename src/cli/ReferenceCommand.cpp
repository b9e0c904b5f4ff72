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
  std::string ini;
  if (!takeTableYear(args, year, error) || !takeValue(args, "--ini", ini)) {
    std::fprintf(stderr, "corvanta-cli: %s\n", error.empty() ? "--ini needs a file" : error.c_str());
    return 2;
  }
  if (!args.empty()) {
    std::fprintf(stderr, "usage: corvanta-cli reference [--gbk] [--year YYYY] [--ini INI]\n");
    return 2;
  }
  writeGbkText(tableHeading(year) + "\r\n" + model::referenceText(model::numberTable(year)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("reference",
                     "reference [--gbk] [--year YYYY] [--ini INI]  the number-attributes reference text, headed by the table it uses\n"
                     "  (the current lunar year's, the one 号码表年份 of INI chooses, or YYYY's)",
                     reference);

}  // namespace corvanta::cli
