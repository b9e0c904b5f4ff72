/*
 * Prints the prediction text for one draw date, or with --backtest passes the parsed options to
 * predictBacktest. Both modes share one Options declaration. After parsing, the options that
 * belong only to the other mode are refused with exit 2. In date mode the operand must pass
 * dateArgument, which checks its shape and that the day exists, and then parseIsoDate, before
 * predictFor builds the text. The site line uses --site, else siteAddress().
 */
#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "predict/LunarDate.h"
#include "predict/Prediction.h"

namespace corvanta::cli {

// predict --backtest FILE ... (PredictBacktest.cpp), after the options were parsed.
int predictBacktest(const std::string& command, const std::string& file, const std::string& last, bool lastGiven,
                    const std::string& ini, bool csv, bool gbkOut);

namespace {

// The help is built as a std::string so the shared kRecordIniHelp line can be joined in before the
// -h line.
const CommandInfo kPredict{"predict",
                           std::string("usage: corvanta-cli predict YYYY-MM-DD [--site URL] [--gbk]\n"
                                       "       corvanta-cli predict --backtest FILE [--last N] [--csv] [--gbk]\n"
                                       "                            [--ini INI]\n"
                                       "\n"
                                       "The prediction text for a draw date. Its site line names the site the\n"
                                       "window uses: [网站] 地址 of the program's Corvanta.ini, else, installed,\n"
                                       "the packaged copy of the site, else the built-in address.\n"
                                       "\n"
                                       "With --backtest: how the prediction of each draw's date would have done\n"
                                       "on the special numbers of a record file's draws (\"-\": standard input),\n"
                                       "against a fair draw.\n"
                                       "\n"
                                       "  --site URL     name this site instead\n"
                                       "  --gbk          GBK bytes with CR LF line ends\n"
                                       "  --backtest FILE  the record file to test the predictions on\n"
                                       "  --last N       only the last N draws (default: all)\n"
                                       "  --csv          the parts table as CSV (UTF-8 with a byte-order mark,\n"
                                       "                 CR LF line ends)\n") +
                               kRecordIniHelp + "  -h, --help     this help\n"};

int predict(const Args& args) {
  bool gbkOut = false, siteGiven = false, backtestGiven = false, lastGiven = false, csv = false;
  std::string site, file, last, ini;
  Options opts(kPredict);
  opts.flag("--gbk", gbkOut)
      .value("--site", site, "URL", &siteGiven)
      .value("--backtest", file, "FILE", &backtestGiven)
      .value("--last", last, "N", &lastGiven)
      .flag("--csv", csv)
      .value("--ini", ini, "INI")
      .optionalOperand("YYYY-MM-DD");
  if (auto code = opts.parse(args)) return *code;
  // The date operand and --site belong to date mode, so either one given with --backtest is
  // refused.
  if (backtestGiven) {
    if (!opts.operands().empty()) return usageError(kPredict.name, "--backtest takes no date");
    if (siteGiven) return usageError(kPredict.name, "--site does not go with --backtest");
    return predictBacktest(kPredict.name, file, last, lastGiven, ini, csv, gbkOut);
  }
  // Without --backtest, --last, --csv and a non-empty --ini have no use, so they end in exit 2.
  if (lastGiven || csv || !ini.empty()) return usageError(kPredict.name, "--last, --csv and --ini go with --backtest");
  // The date is declared optional so that --backtest can run without one; date mode requires it
  // here instead.
  if (opts.operands().empty()) return usageError(kPredict.name, "missing YYYY-MM-DD");
  // siteAddress() is looked up only when --site was not given.
  if (!siteGiven) site = siteAddress();
  const std::string& text = opts.operands()[0];
  predict::GregorianDate date;
  if (auto code = dateArgument(kPredict.name, text, date)) return *code;
  // dateArgument has already reported malformed or nonexistent dates with exit 2; a date that
  // fails parseIsoDate here gets its own "no prediction" message.
  if (!predict::parseIsoDate(text, date)) return usageError(kPredict.name, "no prediction for the date " + text);
  const auto p = predict::predictFor(date.year, date.month, date.day);
  writeGbkText(predict::predictionText(p, predict::kProgramTitle, predict::siteLine(site)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kPredict, "the prediction text for a draw date, or its track record", predict);

}  // namespace corvanta::cli
