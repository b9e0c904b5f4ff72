// corvanta-cli predict --backtest: how the prediction of each draw's date
// would have done on the record file's draws, against a fair draw.
#include <cstdio>
#include <string>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"
#include "analysis/PredictionBacktest.h"
#include "cli/Command.h"
#include "records/DrawRecords.h"

namespace corvanta::cli {

namespace {
int fail(const std::string& message) {
  std::fprintf(stderr, "corvanta-cli predict: %s\n", message.c_str());
  return 1;
}
}  // namespace

int predictBacktest(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  const bool csv = takeFlag(args, "--csv");
  std::string key, error, last, file;
  if (!takeRecordKey(args, key, error)) return fail(error);
  if (!takeValue(args, "--last", last)) return fail("--last needs a number of draws");
  if (!takeValue(args, "--backtest", file) || file.empty() || file.starts_with("--"))
    return fail("--backtest needs the record file");
  if (!args.empty()) return fail("usage: predict --backtest FILE [--last N] [--csv] [--gbk] [--ini INI]");
  std::size_t count = 0;
  if (!last.empty() && !parseCount(last, count)) return fail("--last needs a positive number of draws, not '" + last + "'");

  std::string bytes;
  if (!readInput({file}, bytes, error)) return fail(error);
  const auto draws = analysis::parseDraws(records::decodeRecordFile(bytes, key));
  if (draws.empty()) return fail(file + " holds no draw records (another pass phrase? see --ini)");
  const auto range = analysis::lastDraws(draws, count);
  const auto b = analysis::predictionBacktest(range);
  const std::string title = analysis::rangeTitle(range, analysis::Scope::Special, count, draws.size());
  if (csv) {
    // UTF-8 with a byte-order mark whatever --gbk says, as every CSV of the program.
    const std::string text = analysis::predictionBacktestCsv(b, title);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  writeGbkText(analysis::predictionBacktestReport(b, title), gbkOut);
  return 0;
}

}  // namespace corvanta::cli
