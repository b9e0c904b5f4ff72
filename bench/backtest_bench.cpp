// 杀码回测 over 10,000 draws: the whole table of the 120 kill filters (and the
// board) as the window builds it when the range changes, and the board alone
// as it is worked out again on every board change.
//
// The count test is cheapest when every draw has one number range and
// dearest when the draws are spread over many ranges of equal length (each
// range is one more distribution to combine), so the benchmark runs
//   - the real history continued with fair draws (01..45, 01..47 and 01..49),
//   - 10,000 draws of one range,
//   - 10,000 draws spread evenly over 2, 5 and 10 ranges (the most a history
//     can hold is one range per 30 draws of the narrower game; 10 even ones
//     of 1,000 draws each is far beyond any real game's history).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "FairDraws.h"
#include "analysis/Backtest.h"
#include "analysis/DrawAnalysis.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;

namespace {

const std::vector<analysis::Draw>& realHistory() {
  static const std::vector<analysis::Draw> draws = [] {
    const auto plain = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "data/draws.txt");
    records::DrawRecordStore s = plain ? records::splitRecordText(*plain) : records::DrawRecordStore{};
    bench::appendFairDraws(s, 10000, 2026);
    return analysis::parseDraws(s);
  }();
  return draws;
}

// 10,000 fair special numbers spread evenly over `ranges` number ranges ending at 01..49.
std::vector<analysis::Draw> evenRanges(int ranges) {
  std::mt19937 rng(27);
  std::vector<analysis::Draw> draws(10000);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const int top = analysis::kNumbers - 2 * (ranges - 1 - static_cast<int>(i * ranges / draws.size()));
    draws[i].top = top;
    draws[i].numbers[analysis::kPerDraw - 1] = static_cast<std::uint8_t>(1 + rng() % static_cast<unsigned>(top));
  }
  return draws;
}

analysis::BoardChoice someBoard() {
  analysis::BoardChoice c;
  std::string unknown;
  analysis::boardChoiceOf({text::gbk("红波"), text::gbk("1尾"), text::gbk("家畜")}, nullptr, c, unknown);
  return c;
}

void run(benchmark::State& state, const std::vector<analysis::Draw>& draws) {
  const auto choice = someBoard();
  for (auto _ : state) {
    const auto b = analysis::backtest(draws, choice);
    benchmark::DoNotOptimize(b.smallestHolm);
  }
  state.counters["draws"] = static_cast<double>(draws.size());
}

void BM_FilterTable_RealHistory(benchmark::State& state) { run(state, realHistory()); }
BENCHMARK(BM_FilterTable_RealHistory)->Unit(benchmark::kMillisecond);

void BM_FilterTable_EvenRanges(benchmark::State& state) {
  run(state, evenRanges(static_cast<int>(state.range(0))));
  state.SetLabel(std::to_string(state.range(0)) + " ranges");
}
BENCHMARK(BM_FilterTable_EvenRanges)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// The board part alone, as on a board change.
void BM_BoardOnly_RealHistory(benchmark::State& state) {
  const auto choice = someBoard();
  for (auto _ : state) {
    const auto b = analysis::backtestBoard(realHistory(), choice.live);
    benchmark::DoNotOptimize(b.test.pValue);
  }
}
BENCHMARK(BM_BoardOnly_RealHistory)->Unit(benchmark::kMillisecond);

}  // namespace
