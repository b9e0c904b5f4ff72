// corvanta-cli predict --backtest: how the prediction of each draw's date
// would have done on the record file's draws, against a fair draw.
#include <string>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"
#include "analysis/PredictionBacktest.h"
#include "cli/Command.h"
#include "records/DrawRecords.h"

namespace corvanta::cli {

int predictBacktest(const std::string& command, const std::string& file, const std::string& last, bool lastGiven,
                    const std::string& ini, bool csv, bool gbkOut) {
  std::size_t count = 0;
  if (lastGiven && !parseCount(last, count))
    return usageError(command, "--last needs a positive number of draws, not '" + last + "'");
  std::string key, error;
  if (!recordKey(ini, key, error)) return failure(command, error);
  records::LoadedRecords loaded;
  if (auto code = readRecordFile(command, file, key, loaded)) return *code;
  const auto draws = analysis::parseDraws(loaded.store);
  if (draws.empty()) return failure(command, file + " holds no draw records (another pass phrase? see --ini)");
  const auto range = analysis::lastDraws(draws, count);
  const auto b = analysis::predictionBacktest(range);
  const std::string title = analysis::rangeTitle(range, analysis::Scope::Special, count, draws.size());
  if (csv) {
    // UTF-8 with a byte-order mark whatever --gbk says, as every CSV of the program.
    writeOut(analysis::predictionBacktestCsv(b, title));
  } else {
    writeGbkText(analysis::predictionBacktestReport(b, title), gbkOut);
  }
  return reportRecordFile(command, file, loaded);
}

}  // namespace corvanta::cli
