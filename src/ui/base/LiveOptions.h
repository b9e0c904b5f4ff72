#pragma once
// The options of the settings page as they stand at this moment (what its
// boxes show, saved or not). The settings page sets them; the pages that
// follow an option read it here and hear of every change through `changed`,
// so a new option is one more field of settings::PageOptions.
#include <QObject>

#include "settings/Options.h"

namespace corvanta::ui {

class LiveOptions : public QObject {
  Q_OBJECT
 public:
  const settings::PageOptions& now() const { return now_; }
  // Takes the options as they now stand and tells the listeners.
  void set(const settings::PageOptions& options);

 signals:
  // Every change, with the options before it: a listener compares the field it follows.
  void changed(const settings::PageOptions& before, const settings::PageOptions& now);

 private:
  settings::PageOptions now_;
};

}  // namespace corvanta::ui
