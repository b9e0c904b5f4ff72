/*
 * Replaces the current options and emits the old and the new together.
 */
#include "ui/base/LiveOptions.h"

namespace corvanta::ui {

void LiveOptions::set(const settings::PageOptions& options) {
  const settings::PageOptions before = now_;
  now_ = options;
  emit changed(before, now_);
}

}  // namespace corvanta::ui
