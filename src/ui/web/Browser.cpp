/*
 * Embeds a web view that is created only on first use and replaces failed loads with a page of the
 * program's own. navigate() loads at once. navigateLater() only records the address and sets
 * pending_; loadPending() and pendingStep() then start the engine and create the view, each on a
 * turn of its own, only while the widget is visible and after idleMs() without input, which an
 * application-wide event filter watches. A failed load of the requested address sets offline_ and
 * shows offlinePageHtml(). For http, https or local files the retry timer then calls
 * checkSiteAgain(), which navigates again once the site answers. The two file-scope flags are
 * shared by every Browser.
 */
#include "ui/web/Browser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <chrono>

namespace corvanta::ui {
namespace {
// When false, load() returns before making a view, so navigation only updates requested_, the
// count and the navigated signal.
bool enginesOn = true;
// Whether the web engine's default profile (and with it the engine) has been started.
bool engineStarted = false;
// How often the site is looked at while the offline page shows.
constexpr int kRetryMs = 10000;

bool sameAddress(const QUrl& a, const QUrl& b) {
  return a.adjusted(QUrl::RemoveFragment | QUrl::StripTrailingSlash) ==
         b.adjusted(QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}
}  // namespace

void Browser::setEngineEnabled(bool enabled) { enginesOn = enabled; }
bool Browser::engineEnabled() { return enginesOn; }

Browser::Browser(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setAutoFillBackground(true);
  // A repeating timer, started only by showOfflinePage(), so the site is checked every kRetryMs
  // for as long as the offline page shows.
  retry_ = new QTimer(this);
  retry_->setObjectName(objectName + QStringLiteral("_重试"));
  retry_->setInterval(kRetryMs);
  connect(retry_, &QTimer::timeout, this, &Browser::checkSiteAgain);
  // Single-shot: pendingStep() restarts it itself with whatever part of idleMs() is still left.
  idle_ = new QTimer(this);
  idle_->setSingleShot(true);
  idle_->setInterval(idleMs());
  connect(idle_, &QTimer::timeout, this, &Browser::pendingStep);
  // The default clock is steady time in milliseconds; setIdleClock() can replace it.
  clock_ = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

// Clears any offline page, pending load and idle wait first, so a direct navigation overrides
// whatever navigateLater() or a failure left behind.
void Browser::navigate(const QUrl& url) {
  requested_ = url;
  ++navigations_;
  offline_ = false;
  pending_ = false;
  stopWaitingForIdle();
  retry_->stop();
  load();
  emit navigated(url);
}

void Browser::load() {
  // With the engine off, nothing loads and no view is ever created.
  if (!enginesOn) return;
  if (!view_) makeView();
  view_->setUrl(requested_);
}

void Browser::makeView() {
  view_ = new QWebEngineView(this);
  view_->setObjectName(objectName() + QStringLiteral("_view"));
  // The engine's own error page is English; the program shows its own.
  view_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  // Connected once per view; this is the only path by which a failure reaches showOfflinePage().
  connect(view_->page(), &QWebEnginePage::loadingChanged, this, &Browser::onLoadingChanged);
  layout()->addWidget(view_);
}

// Unlike navigate(), this leaves a running idle wait alone, so that wait goes on and ends by
// loading the new address.
void Browser::navigateLater(const QUrl& url) {
  requested_ = url;
  ++navigations_;
  offline_ = false;
  retry_->stop();
  pending_ = true;
  emit navigated(url);
}

void Browser::loadPending() {
  if (!pending_) return;
  // If the engine is off, or a view already exists, there is nothing slow left to defer, so the
  // load happens at once.
  if (!enginesOn || view_) {
    pending_ = false;
    load();
    return;
  }
  // Hidden: showEvent() comes back here.
  if (!isVisible()) return;
  // Input anywhere in the program starts the wait again.
  QCoreApplication::instance()->installEventFilter(this);
  // The wait is measured from now, so quiet starts at zero.
  lastInput_ = clock_();
  idle_->start(idleMs());
}

// Example with idleMs() 250: the wait starts at t=1000 and input comes at 1100, so when the timer
// fires at 1250, quiet is 150 and the timer is restarted for 100; at 1350, quiet is 250 and the
// step goes on. The first full step starts the engine and calls loadPending(), which begins a new
// wait. The next step creates the view, and a third turn does the load.
void Browser::pendingStep() {
  if (pending_ && !view_ && isVisible()) {
    // Input came during the wait: wait on for the rest of idleMs() after it.
    const qint64 quiet = clock_() - lastInput_;
    if (quiet < idleMs()) {
      idle_->start(static_cast<int>(idleMs() - quiet));
      return;
    }
  }
  // Drops the filter before the heavy step, and ends here if the load was taken over by navigate()
  // or the widget was hidden meanwhile.
  stopWaitingForIdle();
  if (!pending_ || view_ || !isVisible()) return;
  if (!engineStarted) {
    // The profile is requested only to start the engine; the returned pointer is not kept.
    QWebEngineProfile::defaultProfile();
    engineStarted = true;
    // Starts a fresh idle wait, so the view is created on a later turn than the engine start.
    loadPending();
    return;
  }
  makeView();
  // The load on a turn of its own too.
  QTimer::singleShot(0, this, &Browser::loadPending);
}

void Browser::stopWaitingForIdle() {
  idle_->stop();
  QCoreApplication::instance()->removeEventFilter(this);
}

void Browser::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Resumes a load that loadPending() skipped while the widget was hidden, unless a wait already
  // runs; the zero delay lets the show finish first.
  if (pending_ && !idle_->isActive()) QTimer::singleShot(0, this, &Browser::loadPending);
}

// Only presses, double-clicks, key presses and wheel turns restart the quiet time, and only while
// a wait runs. Every event is passed on to the base implementation, so the filter only watches.
bool Browser::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      if (idle_->isActive()) lastInput_ = clock_();
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, e);
}

// While offline, the view holds the offline HTML; while pending, it may still show an older page.
// In both cases the address asked for is returned.
QUrl Browser::currentUrl() const {
  if (offline_ || pending_) return requested_;
  if (view_ && !view_->url().isEmpty()) return view_->url();
  return requested_;
}

void Browser::onLoadingChanged(const QWebEngineLoadingInfo& info) {
  // Only a failed load of the address asked for counts; a load stopped by a
  // newer navigation does not.
  if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || offline_) return;
  // A failure of an earlier address, stopped by a newer navigation, does not count.
  if (!sameAddress(info.url(), requested_)) return;
  showOfflinePage();
}

void Browser::showOfflinePage() {
  offline_ = true;
  if (view_) view_->setHtml(offlinePageHtml(requested_));
  const QString scheme = requested_.scheme();
  // Other schemes keep the offline page but are never retried.
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || requested_.isLocalFile()) retry_->start();
}

// The timer stops itself once a navigation has cleared offline_.
void Browser::checkSiteAgain() {
  if (!offline_) {
    retry_->stop();
    return;
  }
  // A local file counts as back as soon as it exists again.
  if (requested_.isLocalFile()) {
    if (QFileInfo::exists(requested_.toLocalFile())) navigate(requested_);
    return;
  }
  // One connection attempt at a time, answered without blocking the window.
  if (probe_) return;
  auto* socket = new QTcpSocket(this);
  probe_ = socket;
  // Captured by value, so a success only reloads if the page is still offline for the same
  // address; navigate() then clears offline_ and stops the timer.
  const QUrl wanted = requested_;
  connect(socket, &QTcpSocket::connected, this, [this, socket, wanted] {
    socket->abort();
    socket->deleteLater();
    if (offline_ && requested_ == wanted) navigate(wanted);
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  // An explicit port in the URL wins; otherwise https uses 443 and everything else 80.
  socket->connectToHost(requested_.host(), static_cast<quint16>(requested_.port(
                                               requested_.scheme() == QLatin1String("https") ? 443 : 80)));
}

QString Browser::offlinePageHtml(const QUrl& url) {
  // The address is escaped so that it shows as text and not as markup; its fragment is dropped.
  const QString address = url.toDisplayString(QUrl::RemoveFragment).toHtmlEscaped();
  return QStringLiteral(
             "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>暂时无法连接网站</title>"
             "<style>body{font-family:'WenQuanYi Micro Hei',sans-serif;background:#f4f7fb;color:#2c3e50;"
             "margin:0;padding:18px 22px;font-size:14px;line-height:1.7}"
             "h1{font-size:17px;color:#b03000;margin:0 0 8px}p{margin:4px 0}"
             ".addr{color:#6b7a8a;font-size:12px;word-break:break-all}</style></head><body>"
             "<h1>暂时无法连接网站</h1>"
             "<p>网页没有打开，可能是网络没有连接，或者网站正在维护。</p>"
             "<p>请检查网络连接。网站恢复后，本页会自动重新打开。</p>"
             "<p class=\"addr\">%1</p></body></html>")
      .arg(address);
}

}  // namespace corvanta::ui
