#pragma once
// Small draw histories for the two backtests, written the way the program
// keeps them, and the draw-by-draw count test they are checked against.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/Backtest.h"

namespace corvanta::testing {

// The plain text of a record file (GBK, CR LF) of draws 2018001, 2018002, …
// whose special numbers are `specials`, the other six numbers 40 to 45, the
// i-th (from 0) dated dateOf(i) (yyyymmdd), zodiac and element by the lunar
// year 2018.
std::string recordLines(const std::vector<int>& specials, const std::function<std::string(int)>& dateOf);

// Writes `plain` to `file` encrypted as the program's record file.
bool writeRecordFile(const std::filesystem::path& file, const std::string& plain);

// The count test done draw by draw: the distribution of the number of draws
// caught, one draw at a time (a Poisson-binomial table), for comparison with
// the backtests' own computation.
analysis::CountTest drawByDraw(const std::vector<double>& chances, int observed);

}  // namespace corvanta::testing
