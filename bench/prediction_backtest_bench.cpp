// 预测回测 over the whole real history (data/draws.txt, about 4,300 draws
// under three number ranges) as the analysis window works it out when the
// range changes, and over 10,000 draws (the real history continued with
// fair draws). The goal is the whole real history in under 10 ms.
//
// Also the tables made from it: the parts and the per-draw table that the
// copy and CSV buttons write (the window's view formats only the rows in sight).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "FairDraws.h"
#include "analysis/DrawAnalysis.h"
#include "analysis/PredictionBacktest.h"
#include "records/DrawRecords.h"
#include "text/Files.h"

using namespace corvanta;

namespace {

std::vector<analysis::Draw> history(std::size_t continuedTo) {
  const auto plain = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "data/draws.txt");
  records::DrawRecordStore s = plain ? records::splitRecordText(*plain) : records::DrawRecordStore{};
  if (continuedTo) bench::appendFairDraws(s, continuedTo, 2026);
  return analysis::parseDraws(s);
}

const std::vector<analysis::Draw>& realHistory() {
  static const auto draws = history(0);
  return draws;
}

const std::vector<analysis::Draw>& longHistory() {
  static const auto draws = history(10000);
  return draws;
}

void BM_PredictionBacktest_RealHistory(benchmark::State& state) {
  for (auto _ : state) {
    const auto b = analysis::predictionBacktest(realHistory());
    benchmark::DoNotOptimize(b.smallestHolm);
  }
  state.counters["draws"] = static_cast<double>(realHistory().size());
}
BENCHMARK(BM_PredictionBacktest_RealHistory)->Unit(benchmark::kMillisecond);

void BM_PredictionBacktest_10000Draws(benchmark::State& state) {
  for (auto _ : state) {
    const auto b = analysis::predictionBacktest(longHistory());
    benchmark::DoNotOptimize(b.smallestHolm);
  }
  state.counters["draws"] = static_cast<double>(longHistory().size());
}
BENCHMARK(BM_PredictionBacktest_10000Draws)->Unit(benchmark::kMillisecond);

void BM_PredictionBacktest_Last100(benchmark::State& state) {
  const auto range = analysis::lastDraws(realHistory(), 100);
  for (auto _ : state) {
    const auto b = analysis::predictionBacktest(range);
    benchmark::DoNotOptimize(b.smallestHolm);
  }
}
BENCHMARK(BM_PredictionBacktest_Last100)->Unit(benchmark::kMicrosecond);

// The copy and the CSV of the whole real history.
void BM_PredictionBacktest_CsvRealHistory(benchmark::State& state) {
  const auto b = analysis::predictionBacktest(realHistory());
  for (auto _ : state) {
    const auto csv = analysis::predictionBacktestCsv(b);
    benchmark::DoNotOptimize(csv.data());
  }
}
BENCHMARK(BM_PredictionBacktest_CsvRealHistory)->Unit(benchmark::kMillisecond);

}  // namespace
