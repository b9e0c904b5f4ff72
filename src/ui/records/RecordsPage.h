#pragma once
// Page 5: the draw records.
#include "ui/app/Page.h"

namespace corvanta::ui {

class RecordsPage : public Page {
  Q_OBJECT
 public:
  explicit RecordsPage(MainWindow& window);
  // First visit: checks the record file and fills the grid once.
  void openRecordsPage();
  // Start-up: both record grids show 19 columns when `detailed`, else 8.
  void setDetailColumns(bool detailed);
};

}  // namespace corvanta::ui
