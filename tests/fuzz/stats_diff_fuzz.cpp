// Differential harness: the fast statistics report, bracket filter and
// full-width conversion against the step-by-step reference of the core tests.
// Any difference aborts, with both texts printed.
//
// An input is the text itself, except that one starting with a zero byte
// (whose text would be empty) asks for a generated adversarial input: byte 1
// picks its kind, byte 2 its size (up to about 2 KiB), byte 3 where the rest of
// the input is spliced into it. The fuzzer cannot build nests and unclosed
// runs that long by itself.
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "StatsInputs.h"
#include "stats/BracketFilter.h"
#include "stats/StatisticsCounter.h"
#include "stats/TextForms.h"
#include "stats_reference.h"
#include "text/Gbk.h"

namespace {

void same(const std::string& fast, const std::string& reference, const char* what) {
  if (fast == reference) return;
  std::fprintf(stderr, "fast (UTF-8):\n%s\nreference (UTF-8):\n%s\n", corvanta::text::utf8(fast).c_str(),
               corvanta::text::utf8(reference).c_str());
  corvanta::fuzz::check(false, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reference makes one whole-text pass per token and span: keep it quick.
  if (size > 2048) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  if (size >= 4 && data[0] == 0) {
    const auto& kinds = corvanta::testing::statsInputKinds();
    std::string made = corvanta::testing::makeStatsInput(kinds[data[1] % kinds.size()].kind, 8 * data[2]);
    const std::size_t at = made.empty() ? 0 : data[3] * made.size() / 256;
    made.insert(at, input.substr(4));
    input = std::move(made);
  }
  namespace ref = corvanta::testing;
  same(corvanta::stats::filterBrackets(input), ref::referenceBracketFilter(input), "bracket filter differs");
  same(corvanta::stats::fullWidthToAscii(input), ref::referenceFullWidth(input), "full-width conversion differs");
  for (bool filter : {true, false})
    same(corvanta::stats::statisticsReport(input, filter), ref::referenceReport(input, filter),
         filter ? "report with the bracket filter differs" : "report without the bracket filter differs");
  return 0;
}
