#pragma once
// A set of the report's sections: the number section and the class sections
// of Vocabulary.h. The counter keeps one rule per section, the number
// section's first, so a rule's index is its place in the set.
#include <cstddef>
#include <cstdint>

#include "stats/Vocabulary.h"

namespace corvanta::stats {

class SectionSet {
 public:
  static constexpr std::size_t kRules = 1 + kClassSectionCount;  // the number section, then each class section
  static constexpr std::size_t kNumbers = 0;                     // the number section's rule index

  static constexpr SectionSet none() { return SectionSet(0); }
  static constexpr SectionSet all() { return SectionSet(kRules == kBits ? ~Bits{0} : (Bits{1} << kRules) - 1); }

  // Rule indices: kNumbers, or 1 + the index of a class section.
  static constexpr std::size_t ruleOfSection(std::size_t section) { return 1 + section; }
  constexpr bool has(std::size_t rule) const { return (bits_ >> rule) & 1; }
  constexpr void add(std::size_t rule) { bits_ |= Bits{1} << rule; }
  constexpr void remove(std::size_t rule) { bits_ &= ~(Bits{1} << rule); }
  constexpr bool hasNumbers() const { return has(kNumbers); }
  constexpr bool hasSection(std::size_t section) const { return has(ruleOfSection(section)); }

  constexpr bool empty() const { return bits_ == 0; }
  constexpr SectionSet operator&(SectionSet o) const { return SectionSet(bits_ & o.bits_); }
  constexpr SectionSet operator~() const { return SectionSet(~bits_ & all().bits_); }
  constexpr bool operator==(const SectionSet&) const = default;

 private:
  using Bits = std::uint32_t;
  static constexpr std::size_t kBits = 8 * sizeof(Bits);
  static_assert(kRules <= kBits, "one bit per section: a class section more needs a wider set");
  constexpr explicit SectionSet(Bits bits) : bits_(bits) {}
  Bits bits_;
};

}  // namespace corvanta::stats
