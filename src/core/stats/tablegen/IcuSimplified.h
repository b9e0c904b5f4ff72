#pragma once
// The traditional-to-simplified mapping of the two-byte GBK characters as ICU's
// "Traditional-Simplified" transliterator gives it. Used at build time to make
// the counter's compiled table, and by the test that checks that table; the
// program itself never builds it.
#include <array>
#include <cstdint>
#include <vector>

namespace corvanta::stats::tablegen {

// (code, code of its simplified form) for every two-byte GBK character whose
// simplified form differs and is itself one two-byte GBK character, ascending.
std::vector<std::array<std::uint16_t, 2>> icuTraditionalToSimplified();

}  // namespace corvanta::stats::tablegen
