#pragma once
// The one main window: the navigation row, the page-title label, the ten
// pages, the window's own minimise and close buttons, the start-up sequence,
// the close request and the shutdown. It is the one place that builds the
// pages and wires them: it implements the requests the pages make of the
// rest of the program (Requests.h) and connects their signals.
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "ui/base/AppContext.h"
#include "ui/base/Requests.h"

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
  const char* focus;  // control that gets the focus, or nullptr
};
const std::array<PageEntry, 9>& pageTable();
// The tab titles of the ten pages, in tab order.
const std::array<const char*, 10>& tabTitles();

class MainWindow : public QWidget, public MemoKeeper, public UserQuestions, public UpdateHost {
  Q_OBJECT
 public:
  explicit MainWindow(Platform platform, QWidget* parent = nullptr);
  ~MainWindow() override;

  AppContext& context() { return ctx_; }

  // The start-up steps that run once the window exists.
  void startUp();
  // The program's start, each part on a turn of the event loop of its own:
  // the settings file's look (skin, arrangement, always on top) goes on the
  // window before it is shown, so the first screen already has it; then the
  // window is shown; and once it has been painted the rest of startUp() runs,
  // followed by `then`. No part holds up the first paint with work it does
  // not need.
  void launch(std::function<void()> then = {});
  // Navigation button k (1..9) was clicked.
  void selectPage(int k);
  // Gives the page-title label the title of the selected navigation button.
  void refreshPageTitle();
  // Asks about an unsaved memo; returns whether the window may close.
  bool requestClose();
  // Asks a question with the always-on-top state switched off around it.
  QMessageBox::StandardButton ask(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                                  QMessageBox::Icon icon) override;
  // Shows the memo page, appends the text to the memo and saves it.
  void keepInMemo(const QString& text) override;
  // Start-up: registers the attribute tips of every control of the window
  // that has one (found by objectName, on any page).
  void registerTips();
  void setAlwaysOnTop(bool on);
  bool isAlwaysOnTop() const;
  // Shows tab 9 (the update page) with the navigation locked.
  void enterUpdateMode() override;
  void leaveUpdateMode(bool backHome) override;
  void stopUpdateCheck() override;
  bool closeForUpdate() override;
  // Ctrl+Tab / Ctrl+Shift+Tab: the next or previous navigation page, through
  // selectPage, wrapping from 9 to 1; nothing while the navigation is locked.
  void stepPage(int direction);
  // A second start on the same folder: the window comes back from the task
  // bar and to the front.
  void bringToFront();
  // The label under the painted caption that names the number table in use
  // when it is not 2018's (the window title names it too).
  QLabel* tableLabel() const { return tableLabel_; }  // AA标签_号码表

  NavButton* navButton(int k) const { return nav_.at(k - 1); }
  QTabWidget* pageTabs() const { return tabs_; }
  QLabel* pageTitleLabel() const { return titleLabel_; }
  QString loadedPageMarks() const { return loadedPageMarks_; }
  QTimer* boardTimer() const { return boardTimer_; }
  QTimer* updateCheckTimer() const { return updateTimer_; }
  // launch()'s wait for the first paint, at most a second; null before the window is shown.
  QTimer* launchTimer() const { return launchTimer_; }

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
  // startUp() and what launch() runs after it, once.
  void startUpAfterLaunch();
  // Shows the page of navigation button k with only that button selected.
  void showPage(int k);
  void onBoardTick();
  // The table in use changed: the title, the label and the tips name and show it.
  void showTableInUse();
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
  QTabWidget* tabs_ = nullptr;
  WindowButton* minimise_ = nullptr;
  WindowButton* close_ = nullptr;
  QTimer* updateTimer_ = nullptr;
  QTimer* boardTimer_ = nullptr;
  QString loadedPageMarks_;
  bool closeApproved_ = false;
  bool painted_ = false;
  // launch() has applied the settings file's look already.
  bool settingsApplied_ = false;
  bool launching_ = false;
  QTimer* launchTimer_ = nullptr;
  std::function<void()> afterStartUp_;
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
