// The statistics counter on large inputs: composed tokens and numbers, and
// pasted draw lines each with its own bracketed period, at 1 MiB and 2 MiB.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "stats/BracketFilter.h"
#include "stats/StatisticsCounter.h"
#include "stats/Vocabulary.h"
#include "text/Gbk.h"

namespace {

using corvanta::text::gbk;
using corvanta::text::twoDigits;

// Tokens and numbers as the page's buttons write them, each followed by a space.
std::string composedInput(std::size_t bytes) {
  std::vector<std::string> tokens;
  for (int n = 1; n <= 49; ++n) tokens.push_back(twoDigits(n));
  for (const auto& e : corvanta::stats::expansions()) tokens.push_back(e.token);
  std::mt19937 rng(1);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  std::string s;
  while (s.size() < bytes) s += tokens[pick(rng)] + " ";
  return s;
}

// Draw lines: "(2018001期) 05 12 23 34 41 46 + 07 狗", each period distinct.
std::string drawLines(std::size_t bytes) {
  const char* animals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> number(1, 49);
  std::string s;
  for (long period = 0; s.size() < bytes; ++period) {
    std::string line = "(" + std::to_string(1000 + period / 999) + std::to_string(1001 + period % 999).substr(1) +
                       gbk("期") + ") ";
    for (int k = 0; k < 6; ++k) line += twoDigits(number(rng)) + " ";
    line += "+ " + twoDigits(number(rng)) + " " + gbk(animals[number(rng) % 12]) + "\r\n";
    s += line;
  }
  return s;
}

void composed(benchmark::State& state) {
  const std::string input = composedInput(static_cast<std::size_t>(state.range(0)) << 20);
  corvanta::stats::statisticsReport("warm up", true);
  for (auto _ : state) benchmark::DoNotOptimize(corvanta::stats::statisticsReport(input, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void pastedLines(benchmark::State& state) {
  const std::string input = drawLines(static_cast<std::size_t>(state.range(0)) << 20);
  corvanta::stats::statisticsReport("warm up", true);
  for (auto _ : state) benchmark::DoNotOptimize(corvanta::stats::statisticsReport(input, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

// The bracket filter alone on the draw lines.
void bracketFilter(benchmark::State& state) {
  const std::string input = drawLines(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(corvanta::stats::filterBrackets(input));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

}  // namespace

BENCHMARK(bracketFilter)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(composed)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(pastedLines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
