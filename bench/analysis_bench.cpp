// The draw-history analysis of 10,000 draws at the widest range (all draws):
// parsing the store and building every table in one pass, for the special
// number and for all seven numbers; and the analysis alone on parsed draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>

#include "FairDraws.h"
#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;

namespace {

// The real history, continued with random fair draws up to 10,000 lines.
const records::DrawRecordStore& tenThousand() {
  static const records::DrawRecordStore store = [] {
    const auto plain = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "data/draws.txt");
    records::DrawRecordStore s = plain ? records::splitRecordText(*plain) : records::DrawRecordStore{};
    bench::appendFairDraws(s, 10000, 2026);
    return s;
  }();
  return store;
}

// Everything the window computes when the range changes: parse, then every table.
void BM_ParseAndAnalyseAll(benchmark::State& state) {
  const auto scope = state.range(0) ? analysis::Scope::AllSeven : analysis::Scope::Special;
  for (auto _ : state) {
    const auto draws = analysis::parseDraws(tenThousand());
    auto a = analysis::analyse(analysis::lastDraws(draws, 0), scope);
    benchmark::DoNotOptimize(a.tests.data());
  }
  state.SetLabel(state.range(0) ? "all seven" : "special");
}
BENCHMARK(BM_ParseAndAnalyseAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AnalyseAll(benchmark::State& state) {
  const auto draws = analysis::parseDraws(tenThousand());
  for (auto _ : state) {
    auto a = analysis::analyse(analysis::lastDraws(draws, 0), analysis::Scope::AllSeven);
    benchmark::DoNotOptimize(a.tests.data());
  }
}
BENCHMARK(BM_AnalyseAll)->Unit(benchmark::kMillisecond);

// The text tables the window shows and exports, the trend grid's 10,000 x 76 cells included.
void BM_AllTablesAsText(benchmark::State& state) {
  const auto draws = analysis::parseDraws(tenThousand());
  const auto a = analysis::analyse(analysis::lastDraws(draws, 0), analysis::Scope::AllSeven);
  for (auto _ : state) {
    std::size_t rows = 0;
    for (std::size_t t = 0; t < analysis::tableNames().size(); ++t)
      rows += analysis::buildTable(a, static_cast<analysis::TableId>(t)).rows.size();
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_AllTablesAsText)->Unit(benchmark::kMillisecond);

}  // namespace
