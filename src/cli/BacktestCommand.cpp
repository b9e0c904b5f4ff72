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

const CommandInfo kBacktest{"backtest",
                            "usage: corvanta-cli backtest FILE [--last N] [--kill CLASS ...] [--keep NUMBERS]\n"
                            "                             [--year YYYY] [--csv board|filters] [--gbk]\n"
                            "                             [--ini INI]\n"
                            "\n"
                            "How a picking board (the numbers of --keep kept, then each named kill filter\n"
                            "ticked) and each of the 120 kill filters alone would have done on the special\n"
                            "numbers of a record file's draws (\"-\": standard input), against what the\n"
                            "size of the set alone explains.\n"
                            "\n"
                            "  --last N         only the last N draws (default: all)\n"
                            "  --kill CLASS     tick the kill filter of this class, e.g. 红波, 1尾, 01合;\n"
                            "                   may be given again, or several split by commas\n"
                            "  --keep NUMBERS   keep only these numbers (01 to 49, split by spaces or\n"
                            "                   commas), as pasted numbers are kept\n"
                            "  --year YYYY      zodiac and element filters by the number table of YYYY\n"
                            "                   (default: the current lunar year's, or the one\n"
                            "                   号码表年份 of INI chooses)\n"
                            "  --csv TABLE      the board or the filters table as CSV (UTF-8 with a\n"
                            "                   byte-order mark, CR LF line ends)\n"
                            "  --gbk            the report as GBK bytes with CR LF line ends\n"
                            "  --ini INI        the record file's pass phrase and 号码表年份 from this\n"
                            "                   Corvanta.ini\n"
                            "  -h, --help       this help\n"};

// Every --kill value's names in order; a value may name several filters, split
// by commas or spaces. False when a value names none.
bool killNames(const std::vector<std::string>& values, std::vector<std::string>& names) {
  for (const std::string& value : values) {
    std::size_t before = names.size();
    std::string name;
    for (char c : value + ",") {
      if (c == ',' || c == ' ') {
        if (!name.empty()) names.push_back(name);
        name.clear();
      } else {
        name += c;
      }
    }
    if (names.size() == before) return false;
  }
  return true;
}

// The numbers of --keep as the board's pasted text ("01 13 25"): numbers 01 to
// 49 in ASCII or full-width digits, split by spaces, tabs or commas (also
// "，" and "、"). Anything else is named in `error`: a number the board would
// silently pass over would keep fewer numbers than asked.
bool keepNumbers(const std::string& value, std::string& out, std::string& error) {
  static const std::string_view fullDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  static const std::string_view wideSeparators[] = {"，", "、", "　"};
  std::string digits;
  const auto endNumber = [&]() -> bool {
    if (digits.empty()) return true;
    const int v = digits.size() <= 2 ? std::stoi(digits) : 0;
    if (v < 1 || v > 49) {
      error = "--keep takes numbers from 01 to 49, not '" + digits + "'";
      return false;
    }
    char two[4];
    std::snprintf(two, sizeof two, "%02d", v);
    out += (out.empty() ? "" : " ") + std::string(two);
    digits.clear();
    return true;
  };
  for (std::size_t i = 0; i < value.size();) {
    const char c = value[i];
    if (c >= '0' && c <= '9') {
      digits += c, ++i;
      continue;
    }
    bool taken = false;
    for (int d = 0; d < 10 && !taken; ++d)
      if (std::string_view(value).substr(i).starts_with(fullDigits[d])) digits += char('0' + d), i += 3, taken = true;
    if (taken) continue;
    if (!endNumber()) return false;
    if (c == ' ' || c == ',' || c == '\t') {
      ++i;
      continue;
    }
    for (auto sep : wideSeparators)
      if (!taken && std::string_view(value).substr(i).starts_with(sep)) i += sep.size(), taken = true;
    if (taken) continue;
    error = "--keep takes numbers from 01 to 49 split by spaces or commas, not '" + value + "'";
    return false;
  }
  if (!endNumber()) return false;
  if (out.empty()) error = "--keep needs the numbers to keep, e.g. \"01 13 25\"";
  return !out.empty();
}

int backtest(const Args& args) {
  bool gbkOut = false, keepGiven = false, lastGiven = false, tableGiven = false, yearGiven = false;
  std::string ini, last, table, keep, yearText;
  std::vector<std::string> killValues;
  Options opts(kBacktest);
  opts.flag("--gbk", gbkOut)
      .value("--ini", ini, "INI")
      .value("--year", yearText, "YYYY", &yearGiven)
      .value("--last", last, "N", &lastGiven)
      .value("--csv", table, "TABLE", &tableGiven)
      .values("--kill", killValues, "CLASS")
      .value("--keep", keep, "NUMBERS", &keepGiven)
      .operand("FILE");
  if (auto code = opts.parse(args)) return *code;
  const std::string& file = opts.operands()[0];
  const std::string& cmd = kBacktest.name;
  std::string error;
  int year = 0;
  if (!tableYear(yearText, yearGiven, ini, year, error))
    return yearGiven ? usageError(cmd, error) : failure(cmd, error);
  const model::NumberTable& numberTable = model::numberTable(year);
  std::size_t count = 0;
  if (lastGiven && !parseCount(last, count))
    return usageError(cmd, "--last needs a positive number of draws, not '" + last + "'");
  if (tableGiven && table != "board" && table != "filters")
    return usageError(cmd, "unknown table '" + table + "' (tables: board, filters)");
  std::vector<std::string> kills;
  if (!killNames(killValues, kills))
    return usageError(cmd, "--kill needs the class of a kill filter, e.g. 红波 or 1尾");

  // Names and numbers as typed (UTF-8), as the core's GBK.
  std::vector<std::string> gbkKills;
  for (const std::string& k : kills) {
    std::string g;
    if (!inputAsGbk(k, false, g)) return usageError(cmd, "the kill filter '" + k + "' is neither UTF-8 nor GBK");
    gbkKills.push_back(g);
  }
  std::string keepText;
  if (keepGiven && !keepNumbers(keep, keepText, error)) return usageError(cmd, error);
  analysis::BoardChoice choice;
  std::string unknown;
  if (!analysis::boardChoiceOf(gbkKills, keepGiven ? &keepText : nullptr, choice, unknown, numberTable))
    return usageError(cmd,
                      "no kill filter is named '" + text::utf8(unknown) +
                          "' (name a filter by its class as the board shows it, e.g. 红波, 1尾, 01合, 家畜, 7余0)");

  std::string key;
  if (!recordKey(ini, key, error)) return failure(cmd, error);
  records::LoadedRecords loaded;
  if (auto code = readRecordFile(cmd, file, key, loaded)) return *code;
  const auto draws = analysis::parseDraws(loaded.store);
  if (draws.empty()) return failure(cmd, file + " holds no draw records (another pass phrase? see --ini)");
  const auto range = analysis::lastDraws(draws, count);
  const analysis::Backtest b = analysis::backtest(range, choice, numberTable);
  const std::string title = analysis::rangeTitle(range, analysis::Scope::Special, count, draws.size());
  if (tableGiven) {
    // CSV is UTF-8 with a byte-order mark and CR LF line ends whatever --gbk
    // says: it is for spreadsheets and scripts, so it holds a title line
    // naming the range and the number table, then the header and one row per
    // line.
    writeOut(analysis::csvText(table == "board" ? analysis::backtestBoardTable(b) : analysis::backtestFilterTable(b),
                               analysis::backtestTitle(b, title)));
  } else {
    // The report's first line names the table the filters killed by.
    writeGbkText(analysis::backtestReport(b, title + text::gbk("　") + model::tableName(year)), gbkOut);
  }
  return reportRecordFile(cmd, file, loaded);
}

}  // namespace

CORVANTA_CLI_COMMAND(kBacktest, "how kill filters and kept numbers would have done on the draws", backtest);

}  // namespace corvanta::cli
