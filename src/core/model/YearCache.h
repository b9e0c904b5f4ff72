#pragma once
// Values built once per table year and kept for the life of the program: the
// tables, filters, tips and counter words of a year are built on first use and
// then shared. Safe to use from several threads; the references stay valid.
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include "model/NumberModel.h"

namespace corvanta::model {

template <typename T>
class YearCache {
 public:
  // The value of `year`, made by build() the first time it is asked for.
  template <typename Build>
  const T& get(int year, Build build) {
    std::lock_guard guard(lock_);
    auto& item = items_[year];
    if (!item) item = std::make_unique<const T>(build());
    return *item;
  }

 private:
  std::mutex lock_;
  std::map<int, std::unique_ptr<const T>> items_;
};

// What `build` makes of a number table, made once per table year: each
// `build` function has a cache of its own.
template <auto build>
const auto& builtForYear(const NumberTable& table) {
  using Value = std::remove_cvref_t<decltype(build(table))>;
  static YearCache<Value> byYear;
  return byYear.get(table.year(), [&table] { return build(table); });
}

// The same for the standard table, kept by reference so that the hot callers
// of the standard year do not take the cache's lock each time.
template <auto build>
const auto& builtForStandardTable() {
  static const auto& value = builtForYear<build>(standardTable());
  return value;
}

}  // namespace corvanta::model
