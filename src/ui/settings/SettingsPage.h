#pragma once
// Page 7: the settings page.
#include <QGroupBox>

#include "ui/app/Page.h"

namespace corvanta::ui {

class SettingsPage : public Page {
  Q_OBJECT
 public:
  explicit SettingsPage(MainWindow& window);
  // Whether the user wants the window kept on top (F选择框_窗口置顶).
  bool keepOnTopTicked() const;

 private:
  QGroupBox* info_;
};

}  // namespace corvanta::ui
