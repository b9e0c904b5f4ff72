// corvanta-cli backtest: how a board of kill filters and kept numbers, and each
// of the 120 kill filters alone, would have done over the record file's draws.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/AnalysisTables.h"
#include "analysis/Backtest.h"
#include "analysis/DrawAnalysis.h"
#include "cli/Command.h"
#include "model/NumberModel.h"
#include "records/DrawRecords.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

constexpr const char* kUsage =
    "usage: backtest FILE [--last N] [--kill CLASS ...] [--keep NUMBERS] [--year YYYY] [--csv board|filters] [--gbk] [--ini INI]";

int fail(const std::string& message) {
  std::fprintf(stderr, "corvanta-cli backtest: %s\n", message.c_str());
  return 1;
}

// Every "--kill VALUE" in order; a value may name several filters, split by
// commas or spaces. False when --kill ends the line.
bool takeKills(Args& args, std::vector<std::string>& names) {
  for (;;) {
    std::string value;
    if (!takeValue(args, "--kill", value)) return false;
    if (value.empty()) return true;
    std::string name;
    for (char c : value + ",") {
      if (c == ',' || c == ' ') {
        if (!name.empty()) names.push_back(name);
        name.clear();
      } else {
        name += c;
      }
    }
  }
}

int backtest(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  std::string key, error, last, table, keep;
  std::vector<std::string> kills;
  bool keepGiven = false;
  // The table first: it reads 号码表年份 of --ini, which the record key then takes out.
  int year = 0;
  if (!takeTableYear(args, year, error)) return fail(error);
  if (!takeRecordKey(args, key, error)) return fail(error);
  const model::NumberTable& numberTable = model::numberTable(year);
  if (!takeValue(args, "--last", last)) return fail("--last needs a number of draws");
  if (!takeValue(args, "--csv", table)) return fail("--csv needs a table name (board or filters)");
  if (!takeKills(args, kills)) return fail("--kill needs the class of a kill filter, e.g. 红波 or 1尾");
  for (const std::string& a : args) keepGiven = keepGiven || a == "--keep";
  if (!takeValue(args, "--keep", keep)) return fail("--keep needs the numbers to keep, e.g. \"01 13 25\"");
  if (args.size() != 1 || args[0].starts_with("--")) return fail(kUsage);
  std::size_t count = 0;
  if (!last.empty() && !parseCount(last, count)) return fail("--last needs a positive number of draws, not '" + last + "'");
  if (!table.empty() && table != "board" && table != "filters")
    return fail("unknown table '" + table + "' (tables: board, filters)");

  // Names and numbers as typed (UTF-8), as the core's GBK.
  std::vector<std::string> gbkKills;
  for (const std::string& k : kills) {
    std::string g;
    if (!inputAsGbk(k, false, g)) return fail("the kill filter '" + k + "' is neither UTF-8 nor GBK");
    gbkKills.push_back(g);
  }
  std::string gbkKeep;
  if (keepGiven && !inputAsGbk(keep, false, gbkKeep)) return fail("the numbers of --keep are neither UTF-8 nor GBK");
  analysis::BoardChoice choice;
  std::string unknown;
  if (!analysis::boardChoiceOf(gbkKills, keepGiven ? &gbkKeep : nullptr, choice, unknown, numberTable))
    return fail("no kill filter is named '" + text::utf8(unknown) +
                "' (name a filter by its class as the board shows it, e.g. 红波, 1尾, 01合, 家畜, 7余0)");

  std::string bytes;
  if (!readInput(args, bytes, error)) return fail(error);
  const auto draws = analysis::parseDraws(records::decodeRecordFile(bytes, key));
  if (draws.empty()) return fail(args[0] + " holds no draw records (another pass phrase? see --ini)");
  const auto range = analysis::lastDraws(draws, count);
  const analysis::Backtest b = analysis::backtest(range, choice, numberTable);
  const std::string title = analysis::rangeTitle(range, analysis::Scope::Special, count, draws.size());
  if (!table.empty()) {
    // CSV is UTF-8 with a byte-order mark whatever --gbk says: it is for
    // spreadsheets and scripts, so it holds a title line naming the range and
    // the number table, then the header and one row per line.
    const std::string csv =
        analysis::csvText(table == "board" ? analysis::backtestBoardTable(b) : analysis::backtestFilterTable(b),
                          analysis::backtestTitle(b, title));
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return 0;
  }
  // The report's first line names the table the filters killed by.
  writeGbkText(analysis::backtestReport(b, title + text::gbk("　") + model::tableName(year)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("backtest",
                     "backtest FILE [--last N] [--kill CLASS ...] [--keep NUMBERS] [--year YYYY] [--csv board|filters] [--gbk] "
                     "[--ini INI]   how the board's kills and each of the 120 kill filters would have done on the "
                     "special numbers, against what their size alone explains",
                     backtest);

}  // namespace corvanta::cli
