// Finding the numbers of a pasted text: one pass over the text, however long.
#include <benchmark/benchmark.h>

#include <random>

#include "board/PastedNumbers.h"
#include "text/Gbk.h"

namespace {

// Pieces are drawn at random until `bytes` is reached, so the text may run a few bytes over; the
// fixed seed 7 gives the same text on every run, so the sizes compare fairly.
std::string pastedText(std::size_t bytes) {
  std::mt19937 rng(7);
  const std::string pieces[] = {"01 ", "17,", "49\r\n", corvanta::text::gbk("鼠"), corvanta::text::gbk("０８ "),
                                "5 ",  "x"};
  std::string s;
  while (s.size() < bytes) s += pieces[rng() % std::size(pieces)];
  return s;
}

void BM_NumbersFoundIn(benchmark::State& state) {
  const auto text = pastedText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(corvanta::board::numbersFoundIn(text));
  // Throughput is worked out from the text's actual length, not the size asked for.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NumbersFoundIn)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace
