#pragma once
// Page 9: the online update, reached only when a newer version exists.
#include "ui/app/Page.h"

namespace corvanta::ui {

class UpdatePage : public Page {
  Q_OBJECT
 public:
  explicit UpdatePage(MainWindow& window);
  // Asks the site for the newest version (once per run, from the shell's timer).
  void runUpdateCheck();
  // On shutdown: puts a downloaded, verified update in place and starts it.
  void swapPendingUpdate();
};

}  // namespace corvanta::ui
