#pragma once
// The one main window: the navigation row, the page-title label, the ten
// pages, the window's own minimise and close buttons, the start-up sequence,
// the close request and the shutdown.
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "ui/app/AppContext.h"

namespace corvanta::ui {

class NavButton;
class WindowButton;
class Browser;
class BoardPage;
class StatsPage;
class PredictPage;
class LivePage;
class MemoPage;
class RecordsPage;
class AttributesPage;
class SettingsPage;
class HelpPage;
class UpdatePage;
class CopyRemaining;

// One row of the page table.
struct PageEntry {
  const char* button;  // objectName of the navigation button
  int tab;
  const char* title;
  int labelLeft;
  const char* focus;   // control that gets the focus, or nullptr
};
const std::array<PageEntry, 9>& pageTable();
// The tab titles of the ten pages, in tab order.
const std::array<const char*, 10>& tabTitles();

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(Platform platform, QWidget* parent = nullptr);
  ~MainWindow() override;

  AppContext& context() { return ctx_; }

  // The start-up steps that run once the window exists.
  void startUp();
  // Navigation button k (1..9) was clicked.
  void selectPage(int k);
  // Gives the page-title label the title of the selected navigation button.
  void refreshPageTitle();
  // Asks about an unsaved memo; returns whether the window may close.
  bool requestClose();
  // Asks a question with the always-on-top state switched off around it.
  QMessageBox::StandardButton ask(const QString& title, const QString& text,
                                  QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
  void setAlwaysOnTop(bool on);
  bool isAlwaysOnTop() const;
  // Shows tab 9 (the update page) with the navigation locked.
  void enterUpdateMode();
  // Ctrl+Tab / Ctrl+Shift+Tab: the next or previous navigation page, through
  // selectPage, wrapping from 9 to 1; nothing while the navigation is locked.
  void stepPage(int direction);
  // A second start on the same folder: the window comes back from the task
  // bar and to the front.
  void bringToFront();
  // Uses the number table that 号码表年份 gives today (2018, or the lunar year
  // of the clock's date) on every page that carries it, and names it in the
  // window title and the label under the caption when it is not 2018. Runs at
  // start, on a click of either option box and on every board refresh, so the
  // table changes at the lunar new year while the program runs.
  void applyTableYear();
  int tableYear() const { return tableYear_; }
  QLabel* tableLabel() const { return tableLabel_; }  // AA标签_号码表

  NavButton* navButton(int k) const { return nav_.at(k - 1); }
  QTabWidget* pageTabs() const { return tabs_; }
  QLabel* pageTitleLabel() const { return titleLabel_; }
  QString loadedPageMarks() const { return loadedPageMarks_; }
  QTimer* boardTimer() const { return boardTimer_; }
  QTimer* updateCheckTimer() const { return updateTimer_; }

  BoardPage* boardPage() const { return board_; }
  StatsPage* statsPage() const { return stats_; }
  PredictPage* predictPage() const { return predict_; }
  LivePage* livePage() const { return live_; }
  MemoPage* memoPage() const { return memo_; }
  RecordsPage* recordsPage() const { return records_; }
  AttributesPage* attributesPage() const { return attributes_; }
  SettingsPage* settingsPage() const { return settings_; }
  HelpPage* helpPage() const { return help_; }
  UpdatePage* updatePage() const { return update_; }
  CopyRemaining* copyRemaining() const { return copyRemaining_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void applyStartupSettings();
  void onBoardTick();
  void onUpdateCheckTick();
  void showHover(int k);
  // Makes the home browser's view and loads its page on the next turn of the event loop.
  void loadHomePageSoon();
  // Loads the two browsers of a page once, keeping the page's marker.
  void loadPageOnce(const QString& marker, Browser* first, const QString& firstPath, Browser* second,
                    const QString& secondPath);

  AppContext ctx_;
  std::array<NavButton*, 9> nav_{};
  QLabel* titleLabel_ = nullptr;
  QLabel* tableLabel_ = nullptr;
  int tableYear_ = 0;
  QTabWidget* tabs_ = nullptr;
  WindowButton* minimise_ = nullptr;
  WindowButton* close_ = nullptr;
  QTimer* updateTimer_ = nullptr;
  QTimer* boardTimer_ = nullptr;
  QString loadedPageMarks_;
  bool closeApproved_ = false;
  bool painted_ = false;
  QPoint dragOffset_;
  bool dragging_ = false;

  BoardPage* board_ = nullptr;
  StatsPage* stats_ = nullptr;
  PredictPage* predict_ = nullptr;
  LivePage* live_ = nullptr;
  MemoPage* memo_ = nullptr;
  RecordsPage* records_ = nullptr;
  AttributesPage* attributes_ = nullptr;
  SettingsPage* settings_ = nullptr;
  HelpPage* help_ = nullptr;
  UpdatePage* update_ = nullptr;
  CopyRemaining* copyRemaining_ = nullptr;
};

}  // namespace corvanta::ui
