/*
 * Prints the number-attributes reference text for one lunar year's number table. The options are
 * parsed, and the year is resolved by tableYear from --year, the --ini file or the current lunar
 * year. The output is a table heading followed by the reference text, as GBK bytes with --gbk.
 */
#include <cstdio>

#include "cli/Command.h"
#include "model/NumberModel.h"

namespace corvanta::cli {
namespace {

const CommandInfo kReference{"reference",
                             std::string("usage: corvanta-cli reference [--gbk] [--year YYYY] [--ini INI]\n"
                                         "\n"
                                         "The number-attributes reference text: the wave colour, zodiac, element and\n"
                                         "the other classes of the numbers 01 to 49.\n"
                                         "\n") +
                                 kTableYearHelp + kTableIniHelp +
                                 "  --gbk          GBK bytes with CR LF line ends\n"
                                 "  -h, --help     this help\n"};

int reference(const Args& args) {
  bool gbkOut = false, yearGiven = false;
  std::string yearText, ini, error;
  Options opts(kReference);
  opts.flag("--gbk", gbkOut).value("--year", yearText, "YYYY", &yearGiven).value("--ini", ini, "INI");
  if (auto code = opts.parse(args)) return *code;
  int year = 0;
  if (!tableYear(yearText, yearGiven, ini, year, error))
    return yearGiven ? usageError(kReference.name, error) : failure(kReference.name, error);
  writeGbkText(tableHeading(year) + "\r\n" + model::referenceText(model::numberTable(year)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kReference, "the number-attributes reference text", reference);

}  // namespace corvanta::cli
