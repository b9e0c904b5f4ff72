// corvanta-cli analyze: the draw-history analysis of a record file from a shell.
#include <cstdio>
#include <string>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"
#include "cli/Command.h"
#include "records/DrawRecords.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

// The name here prefixes every usage and failure message below; the help text ends with the shared
// record-file and --ini help.
const CommandInfo kAnalyze{"analyze",
                           std::string("usage: corvanta-cli analyze FILE [--last N] [--all-seven] [--csv TABLE]\n"
                                       "                            [--gbk] [--ini INI]\n"
                                       "\n"
                                       "How often each number came out, the gaps, the class distributions and the\n"
                                       "chi-squared tests against a fair draw, over the draws of a record file\n"
                                       "(\"-\": standard input).\n"
                                       "\n"
                                       "  --last N       only the last N draws (default: all)\n"
                                       "  --all-seven    all seven numbers of a draw, not only the special number\n"
                                       "  --csv TABLE    one table as CSV (UTF-8 with a byte-order mark, CR LF line\n"
                                       "                 ends, for spreadsheets): frequency, hotcold, gaps, trend,\n"
                                       "                 distributions, tests or pairs\n"
                                       "  --gbk          the report as GBK bytes with CR LF line ends\n") +
                               kRecordIniHelp + "  -h, --help     this help\n"};

// Options are checked before the record file is read, so a bad --last or --csv fails without
// loading anything. The analysis result then goes out as one CSV table or as the full report.
int analyze(const Args& args) {
  bool gbkOut = false, allSeven = false;
  std::string ini, last, table;
  bool lastGiven = false, tableGiven = false;
  Options opts(kAnalyze);
  opts.flag("--gbk", gbkOut)
      .flag("--all-seven", allSeven)
      .value("--ini", ini, "INI")
      .value("--last", last, "N", &lastGiven)
      .value("--csv", table, "TABLE", &tableGiven)
      .operand("FILE");
  // A returned code means parsing stopped, for help or a usage error, and becomes the exit code as
  // it is.
  if (auto code = opts.parse(args)) return *code;
  const std::string& file = opts.operands()[0];
  // Stays 0 without --last, which the help documents as all draws.
  std::size_t count = 0;
  if (lastGiven && !parseCount(last, count))
    return usageError(kAnalyze.name, "--last needs a positive number of draws, not '" + last + "'");
  std::optional<analysis::TableId> id;
  // The optional is filled inside the condition, so a given but unknown name is reported together
  // with the known ones.
  if (tableGiven && !(id = analysis::tableNamed(table))) {
    std::string names;
    // Joins the known names with ", ", putting no separator before the first, e.g. "frequency,
    // hotcold, gaps".
    for (const auto& n : analysis::tableNames()) names += (names.empty() ? "" : ", ") + n;
    return usageError(kAnalyze.name, "unknown table '" + table + "' (tables: " + names + ")");
  }
  std::string key, error;
  // The pass phrase for the records comes from the INI file named by --ini.
  if (!recordKey(ini, key, error)) return failure(kAnalyze.name, error);
  records::LoadedRecords loaded;
  if (auto code = readRecordFile(kAnalyze.name, file, key, loaded)) return *code;
  const auto draws = analysis::parseDraws(loaded.store);
  // No parsed draws usually means the records were opened with another pass phrase, which is what
  // the message hints at.
  if (draws.empty()) return failure(kAnalyze.name, file + " holds no draw records (another pass phrase? see --ini)");
  const auto a = analysis::analyse(analysis::lastDraws(draws, count),
                                   allSeven ? analysis::Scope::AllSeven : analysis::Scope::Special);
  if (id) {
    // CSV is UTF-8 with a byte-order mark and CR LF line ends whatever --gbk
    // says: it is for spreadsheets, and RFC 4180 ends its records so. Its
    // first line names the range and numbers the table covers.
    const analysis::Table t = analysis::buildTable(a, *id);
    // The CSV's title line joins the table title and the range title with a full-width colon in
    // GBK.
    writeOut(analysis::csvText(t, t.title + text::gbk("：") + analysis::rangeTitle(a, count, draws.size())));
  } else {
    // The report is written as GBK bytes with CR LF line ends only when --gbk is given.
    writeGbkText(analysis::reportText(a, count, draws.size()), gbkOut);
  }
  // The exit code comes from the record file's report, produced after the output is written.
  return reportRecordFile(kAnalyze.name, file, loaded);
}

}  // namespace

CORVANTA_CLI_COMMAND(kAnalyze, "frequency, gaps, distributions and fairness tests of draws", analyze);

}  // namespace corvanta::cli
