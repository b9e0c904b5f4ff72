#pragma once
// Values built once per table year and kept for the life of the program: the
// tables, filters, tips and counter words of a year are built on first use and
// then shared. Safe to use from several threads; the references stay valid.
#include <map>
#include <memory>
#include <mutex>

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

}  // namespace corvanta::model
