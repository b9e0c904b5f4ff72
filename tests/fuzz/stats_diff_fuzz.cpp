// Differential harness: the fast statistics report, bracket filter and
// full-width conversion against the step-by-step reference of the core tests.
// Any difference aborts, with both texts printed.
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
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
  const std::string input(reinterpret_cast<const char*>(data), size);
  namespace ref = corvanta::testing;
  same(corvanta::stats::filterBrackets(input), ref::referenceBracketFilter(input), "bracket filter differs");
  same(corvanta::stats::fullWidthToAscii(input), ref::referenceFullWidth(input), "full-width conversion differs");
  for (bool filter : {true, false})
    same(corvanta::stats::statisticsReport(input, filter), ref::referenceReport(input, filter),
         filter ? "report with the bracket filter differs" : "report without the bracket filter differs");
  return 0;
}
