#pragma once
// A plain, slow implementation of the statistics counter, step by step as the
// counter is described: whole-text passes for every bracket span, every token
// expansion and every count, and a loop over every possible count value. The
// tests compare the real counter with it on many inputs.
#include <string>
#include <string_view>

namespace corvanta::testing {

std::string referenceBracketFilter(std::string text);
std::string referenceFullWidth(std::string_view text);
std::string referenceReport(std::string_view gbkInput, bool filterBrackets);

}  // namespace corvanta::testing
