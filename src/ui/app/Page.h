#pragma once
// Base of the ten pages: a widget on one tab of PageTabs with access to the
// main window (for the other pages and question boxes) and the program context.
#include <QWidget>

#include "ui/app/AppContext.h"

namespace corvanta::ui {

class MainWindow;

class Page : public QWidget {
  Q_OBJECT
 public:
  Page(MainWindow& window, const QString& objectName);

 protected:
  MainWindow& window() const { return window_; }
  AppContext& ctx() const;
  // Finds a control of this page by its objectName.
  template <typename T>
  T* control(const QString& name) const { return findChild<T*>(name); }

 private:
  MainWindow& window_;
};

}  // namespace corvanta::ui
