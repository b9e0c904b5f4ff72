// The statistics counter on every input kind a user can produce (see
// tests/support/StatsInputs.h) at 1 MiB and 2 MiB: CPU time of the whole
// report with the bracket filter on, and the peak of heap memory it holds per
// input byte (every allocation of the process is counted). The bracket filter
// alone on the same inputs. And the first count in a fresh process against a
// warm one, each in a child process of this program.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "stats/BracketFilter.h"
#include "stats/HeapReuse.h"
#include "stats/StatisticsCounter.h"
#include "support/StatsInputs.h"

extern char** environ;

namespace {

// Heap bytes held now and the most held since the last reset.
std::atomic<long long> heldBytes{0}, peakBytes{0};

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  const long long now = heldBytes += static_cast<long long>(malloc_usable_size(p));
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void uncounted(void* p) {
  if (!p) return;
  heldBytes -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t a) {
  return counted(std::aligned_alloc(static_cast<std::size_t>(a),
                                    (n + static_cast<std::size_t>(a) - 1) & ~(static_cast<std::size_t>(a) - 1)));
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

namespace {

using corvanta::testing::makeStatsInput;
using corvanta::testing::StatsInput;

// Peak heap bytes held by one call of f, beyond what was held before it, per input byte.
template <typename F>
double peakPerByte(std::size_t inputBytes, F f) {
  const long long before = heldBytes.load();
  peakBytes = before;
  f();
  return static_cast<double>(peakBytes.load() - before) / static_cast<double>(inputBytes);
}

void report(benchmark::State& state, StatsInput kind) {
  const std::string input = makeStatsInput(kind, static_cast<std::size_t>(state.range(0)) << 20);
  corvanta::stats::statisticsReport("warm up", true);
  const double perByte =
      peakPerByte(input.size(), [&] { benchmark::DoNotOptimize(corvanta::stats::statisticsReport(input, true)); });
  for (auto _ : state) benchmark::DoNotOptimize(corvanta::stats::statisticsReport(input, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["peak_B_per_B"] = perByte;
}

void filter(benchmark::State& state, StatsInput kind) {
  const std::string input = makeStatsInput(kind, static_cast<std::size_t>(state.range(0)) << 20);
  const double perByte =
      peakPerByte(input.size(), [&] { benchmark::DoNotOptimize(corvanta::stats::filterBrackets(input)); });
  for (auto _ : state) benchmark::DoNotOptimize(corvanta::stats::filterBrackets(input));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["peak_B_per_B"] = perByte;
}

double cpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

const char* const kFirstCountFlag = "--first-count-child";
const char* const kOnceFlag = "--once";

// One report (or, with "filter", the bracket filter alone; with "none", only
// the making of the input) of one input kind at
// some MiB, and nothing else: run under valgrind, its instruction count tells
// growth from cache effects on a noisy machine (see scripts/stats-growth).
int once(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: stats_bench --once KIND MIB [filter|none]\n");
    return 2;
  }
  for (const auto& k : corvanta::testing::statsInputKinds()) {
    if (std::strcmp(k.name, argv[2]) != 0) continue;
    const std::string input = makeStatsInput(k.kind, static_cast<std::size_t>(std::atof(argv[3]) * 1048576));
    if (argc > 4 && std::strcmp(argv[4], "none") == 0)
      benchmark::DoNotOptimize(input.data());  // the input's making alone, to subtract
    else if (argc > 4 && std::strcmp(argv[4], "filter") == 0)
      benchmark::DoNotOptimize(corvanta::stats::filterBrackets(input));
    else benchmark::DoNotOptimize(corvanta::stats::statisticsReport(input, true));
    return 0;
  }
  std::fprintf(stderr, "unknown input kind %s\n", argv[2]);
  return 2;
}

// In the child: the CPU time of the first count of a small input, then of the
// same count again, in microseconds.
int firstCountChild() {
  const std::string input = makeStatsInput(StatsInput::DrawLines, 2000);
  const double t0 = cpuMicros();
  benchmark::DoNotOptimize(corvanta::stats::statisticsReport(input, true));
  const double t1 = cpuMicros();
  benchmark::DoNotOptimize(corvanta::stats::statisticsReport(input, true));
  const double t2 = cpuMicros();
  std::printf("%f %f\n", t1 - t0, t2 - t1);
  return 0;
}

// The extra CPU time of the first count in a new process over a warm count.
void firstCountInFreshProcess(benchmark::State& state) {
  double firstSum = 0, warmSum = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char self[] = "/proc/self/exe";
    char flag[64];
    std::strcpy(flag, kFirstCountFlag);
    char* argv[] = {self, flag, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buf[128] = {};
    const ssize_t got = rc == 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (rc == 0) waitpid(pid, nullptr, 0);
    double first = 0, warm = 0;
    if (got <= 0 || std::sscanf(buf, "%lf %lf", &first, &warm) != 2) {
      state.SkipWithError("child gave no figures");
      return;
    }
    state.SetIterationTime((first - warm) / 1e6);
    firstSum += first;
    warmSum += warm;
  }
  state.counters["first_ms"] = firstSum / 1e3 / static_cast<double>(state.iterations());
  state.counters["warm_ms"] = warmSum / 1e3 / static_cast<double>(state.iterations());
}

void registerAll() {
  // CORVANTA_BENCH_LARGE=1 adds 4 and 8 MiB, to tell a cache effect from growth.
  const bool large = std::getenv("CORVANTA_BENCH_LARGE") != nullptr;
  for (const auto& k : corvanta::testing::statsInputKinds()) {
    auto* b = benchmark::RegisterBenchmark((std::string("report/") + k.name).c_str(), report, k.kind)
                  ->Arg(1)
                  ->Arg(2)
                  ->Unit(benchmark::kMillisecond);
    if (large) b->Arg(4)->Arg(8);
  }
  for (const auto& k : corvanta::testing::statsInputKinds()) {
    benchmark::RegisterBenchmark((std::string("bracketFilter/") + k.name).c_str(), filter, k.kind)
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("firstCountInFreshProcess", firstCountInFreshProcess)
      ->UseManualTime()
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  // As the program does at its start.
  corvanta::stats::keepFreedMemoryForReuse();
  if (argc > 1 && std::strcmp(argv[1], kFirstCountFlag) == 0) return firstCountChild();
  if (argc > 1 && std::strcmp(argv[1], kOnceFlag) == 0) return once(argc, argv);
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
