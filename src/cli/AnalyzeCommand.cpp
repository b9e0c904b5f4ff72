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

int fail(const std::string& message) {
  std::fprintf(stderr, "corvanta-cli analyze: %s\n", message.c_str());
  return 1;
}

int analyze(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  const bool allSeven = takeFlag(args, "--all-seven");
  std::string key, error, last, table;
  if (!takeRecordKey(args, key, error)) return fail(error);
  if (!takeValue(args, "--last", last)) return fail("--last needs a number of draws");
  if (!takeValue(args, "--csv", table)) return fail("--csv needs a table name");
  if (args.size() != 1) return fail("usage: analyze FILE [--last N] [--all-seven] [--csv TABLE] [--gbk] [--ini INI]");
  std::size_t count = 0;
  if (!last.empty() && !parseCount(last, count)) return fail("--last needs a positive number of draws, not '" + last + "'");
  std::optional<analysis::TableId> id;
  if (!table.empty() && !(id = analysis::tableNamed(table))) {
    std::string names;
    for (const auto& n : analysis::tableNames()) names += (names.empty() ? "" : ", ") + n;
    return fail("unknown table '" + table + "' (tables: " + names + ")");
  }
  std::string bytes;
  if (!readInput(args, bytes, error)) return fail(error);
  const auto draws = analysis::parseDraws(records::decodeRecordFile(bytes, key));
  if (draws.empty()) return fail(args[0] + " holds no draw records (another pass phrase? see --ini)");
  const auto a = analysis::analyse(analysis::lastDraws(draws, count),
                                   allSeven ? analysis::Scope::AllSeven : analysis::Scope::Special);
  if (id) {
    // CSV is UTF-8 with a byte-order mark whatever --gbk says: it is for spreadsheets.
    // Its first line names the range and numbers the table covers.
    const analysis::Table t = analysis::buildTable(a, *id);
    const std::string csv =
        analysis::csvText(t, t.title + text::gbk("：") + analysis::rangeTitle(a, count, draws.size()));
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return 0;
  }
  writeGbkText(analysis::reportText(a, count, draws.size()), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("analyze",
                     "analyze FILE [--last N] [--all-seven] [--csv TABLE] [--gbk] [--ini INI]   frequency, gaps, "
                     "distributions and fairness tests of the record file\n"
                     "  (tables for --csv: frequency, hotcold, gaps, trend, distributions, tests, pairs)",
                     analyze);

}  // namespace corvanta::cli
