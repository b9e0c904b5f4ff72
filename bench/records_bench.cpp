// Draw records on a 10,000-draw file: load, first fill of the grid, the refill
// after three new draws, and one query of each kind.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "records/DrawRecords.h"
#include "records/RecordGrid.h"
#include "records/RecordQuery.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::records;

namespace {

// The real history, continued with made-up draws up to `count` lines.
DrawRecordStore history(std::size_t count) {
  // The store starts from data/draws.txt when it can be read, else from an empty store, and
  // made-up lines are appended until it holds `count`.
  const auto plain = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "data/draws.txt");
  DrawRecordStore store = plain ? splitRecordText(*plain) : DrawRecordStore{};
  const std::string tail = text::gbk(" 马 金");
  for (int i = 0; store.size() < count; ++i) {
    char line[64];
    // There are 150 periods a year, so i = 0 gives 2026001 and i = 150 gives 2027001. The numbers
    // are i stepped by 7 modulo 49, plus the special (i*5)%49+1, so i = 0 gives 01 08 15 22 29 36
    // 01.
    const int year = 2026 + i / 150, period = i % 150 + 1;
    std::snprintf(line, sizeof line, "%04d%03d %04d%02d%02d %02d %02d %02d %02d %02d %02d %02d", year, period, year,
                  period % 12 + 1, period % 28 + 1, i % 49 + 1, (i + 7) % 49 + 1, (i + 14) % 49 + 1, (i + 21) % 49 + 1,
                  (i + 28) % 49 + 1, (i + 35) % 49 + 1, (i * 5) % 49 + 1);
    store.push_back(line + tail);
  }
  return store.first(count);
}

std::string fileBytes(const DrawRecordStore& store) {
  // This is the file form: the lines joined, a final CRLF, then enciphered with the default pass
  // phrase, the same phrase the load below reads it with.
  return rc4(defaultPassPhrase(), text::joinLines(store.toVector()) + "\r\n");
}

const DrawRecordStore& tenThousand() {
  // The store is built once on first use and shared by the benchmarks below; each of them asks for
  // it before its loop, so building it is never timed.
  static const DrawRecordStore s = history(10000);
  return s;
}

void BM_LoadRecordFile(benchmark::State& state) {
  // The process id in the name keeps runs of this program at the same time from writing one file.
  const auto path = std::filesystem::temp_directory_path() / ("corvanta-bench-" + std::to_string(::getpid()));
  text::writeFileAtomically(path, fileBytes(tenThousand()));
  for (auto _ : state) {
    DrawRecordStore store = loadDrawRecords(path, defaultPassPhrase());
    benchmark::DoNotOptimize(store.size());
    state.PauseTiming();  // freeing the store is not part of the load
    store = DrawRecordStore();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadRecordFile)->Unit(benchmark::kMillisecond);

// The cipher alone over the same bytes.
void BM_Rc4(benchmark::State& state) {
  const std::string bytes = fileBytes(tenThousand());
  for (auto _ : state) benchmark::DoNotOptimize(rc4(defaultPassPhrase(), bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Rc4)->Unit(benchmark::kMillisecond);

void BM_FirstFill(benchmark::State& state) {
  const auto& store = tenThousand();
  for (auto _ : state) {
    auto grid = std::make_unique<RecordGrid>();
    grid->provision(store.size());
    benchmark::DoNotOptimize(grid->fill(store, true));
    state.PauseTiming();  // freeing the grid is not part of the fill
    grid.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFill)->Unit(benchmark::kMillisecond);

void BM_RefillAfterThreeDraws(benchmark::State& state) {
  const auto& store = tenThousand();
  // The grid holding all but the last three draws is made outside the timing. Only the provision
  // and fill of the whole store are timed: the cost of taking in three new draws.
  const DrawRecordStore before = store.first(store.size() - 3);
  for (auto _ : state) {
    state.PauseTiming();
    auto grid = std::make_unique<RecordGrid>();
    grid->provision(before.size());
    grid->fill(before, true);
    state.ResumeTiming();
    grid->provision(store.size());
    benchmark::DoNotOptimize(grid->fill(store, true));
    state.PauseTiming();
    grid.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RefillAfterThreeDraws)->Unit(benchmark::kMillisecond);

void BM_Query(benchmark::State& state, const char* query, bool next, bool feed) {
  const auto& store = tenThousand();
  for (auto _ : state) {
    // Every result row is turned into the row the query grid shows, so the timing covers both the
    // search and the rows it yields.
    QueryResult r = runRecordQuery(store, query, {next, feed});
    // The rows the query grid then shows.
    std::vector<GridRow> rows;
    for (const auto& row : r.rows)
      rows.push_back(recordRow(store[static_cast<std::size_t>(row.index)], 1, true, false));
    benchmark::DoNotOptimize(rows.data());
  }
}
// Each capture gives the query text and the two flags passed on as {next, feed}.
BENCHMARK_CAPTURE(BM_Query, special_next_feed, "08", true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, period, "018", true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, position_next_feed, "p106", true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, year, "2014", false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Query, month_day, "0108", false, false)->Unit(benchmark::kMillisecond);

}  // namespace
