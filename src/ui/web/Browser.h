#pragma once
// An embedded web browser. The Qt WebEngine view inside is created on the
// first navigation, so pages that are never visited cost nothing. When an
// address cannot be reached the browser shows a short page of the program's
// own instead of the engine's error page, looks at the site again now and
// then while that page shows, and loads the address once the site answers.
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineView;
class QWebEngineLoadingInfo;

namespace corvanta::ui {

class Browser : public QWidget {
  Q_OBJECT
 public:
  Browser(const QString& objectName, QWidget* parent);

  void navigate(const QUrl& url);
  // Takes `url` as the address asked for now (currentUrl, navigated) but
  // leaves the view's creation and the load to loadPending(), so a caller can
  // keep the engine's start off a step that must stay short.
  void navigateLater(const QUrl& url);
  // Creates the view and loads the address navigateLater took, if still
  // pending. The web engine's start and the view's creation each hold the
  // window's thread (the start for a large part of a second: it waits for
  // the engine's helper process), so each runs on a turn of its own, only
  // while this browser is on screen and once no click, key or wheel turn has
  // come for idleMs(): a user who is busy elsewhere is not held up.
  void loadPending();
  static constexpr int idleMs() { return 250; }
  // The clock the wait for idleMs() reads, in milliseconds (a steady clock
  // unless a test sets its own), and the timer that looks at it: when it
  // fires before idleMs() have passed since the last input, it waits on for
  // the rest.
  using IdleClock = std::function<qint64()>;
  void setIdleClock(IdleClock clock) { clock_ = std::move(clock); }
  QTimer* idleTimer() const { return idle_; }
  bool hasPendingLoad() const { return pending_; }
  // The address last asked for (also while the offline page shows), or the
  // address the view now shows.
  QUrl currentUrl() const;
  int navigationCount() const { return navigations_; }
  QWebEngineView* view() const { return view_; }

  // Whether the program's own "cannot reach the site" page shows.
  bool showsOfflinePage() const { return offline_; }
  // The timer that looks at the site again while the offline page shows.
  QTimer* retryTimer() const { return retry_; }
  // Looks whether the address answers now (a file exists, a host takes a
  // connection) and loads it when it does. The retry timer calls it.
  void checkSiteAgain();
  // The offline page for `url`, in Chinese.
  static QString offlinePageHtml(const QUrl& url);

  // Tests that only check which address was asked for turn the engine off.
  static void setEngineEnabled(bool enabled);
  static bool engineEnabled();

 signals:
  void navigated(const QUrl& url);

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The next step of a pending load, once the window has been idle.
  void pendingStep();
  void stopWaitingForIdle();
  void onLoadingChanged(const QWebEngineLoadingInfo& info);
  void showOfflinePage();
  // Creates the view on first use and loads the address asked for.
  void load();
  void makeView();

  QWebEngineView* view_ = nullptr;
  QUrl requested_;
  int navigations_ = 0;
  bool offline_ = false;
  bool pending_ = false;
  QTimer* retry_;
  QTimer* idle_;
  IdleClock clock_;
  qint64 lastInput_ = 0;  // by clock_: the start of the wait, or the last input since
  QPointer<QTcpSocket> probe_;
};

}  // namespace corvanta::ui
