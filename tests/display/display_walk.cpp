// The real main window walked through on a real window system: X11 with a
// window manager, or a Wayland compositor (tests/display/run-walk starts the
// server and sets the platform). After each step, what the window system
// shows of every window of the program is compared with what that window
// renders itself (QWidget::grab()): a region the screen left stale or black
// fails the step. Nothing may appear on standard error (Qt's messages and the
// web engine's helper processes alike) but the lines listed, with their
// reasons, in tests/display/allowed-log-lines.
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "helpers/FakePlatform.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/Language.h"
#include "ui/app/Startup.h"
#include "ui/board/BoardPage.h"
#include "ui/board/TipBalloon.h"
#include "ui/memo/MemoPage.h"
#include "ui/records/RecordsPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/web/Browser.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

// ---------------------------------------------------------------------------
// Standard error, whole: the process's file descriptor 2 goes through a pipe
// whose reader passes every byte on to the real standard error and keeps the
// lines, so the web engine's helper processes (which inherit it) are heard too.
class StandardError {
  static constexpr const char* kMark = "display-walk-mark-";

 public:
  void capture() {
    int fds[2];
    if (::pipe(fds) != 0) qFatal("pipe failed");
    original_ = ::dup(2);
    ::dup2(fds[1], 2);
    ::close(fds[1]);
    std::thread([this, in = fds[0]] {
      char buf[4096];
      for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n <= 0) return;
        std::lock_guard<std::mutex> lock(m_);
        partial_.append(buf, n);
        qsizetype nl;
        while ((nl = partial_.indexOf('\n')) >= 0) {
          const QByteArray line = partial_.left(nl + 1);
          if (!line.startsWith(kMark)) (void)!::write(original_, line.constData(), static_cast<size_t>(line.size()));
          lines_ << QString::fromUtf8(partial_.left(nl));
          partial_.remove(0, nl + 1);
        }
      }
    }).detach();
  }

  // The lines written since the last call; this process's own lines are all
  // in (a marker is written and waited for).
  QStringList take() {
    const QString marker = QString::fromLatin1(kMark) + QString::number(++marks_);
    const QByteArray line = marker.toUtf8() + '\n';
    (void)!::write(2, line.constData(), static_cast<size_t>(line.size()));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
      {
        std::lock_guard<std::mutex> lock(m_);
        const qsizetype at = lines_.indexOf(marker);
        if (at >= 0) {
          QStringList out = lines_.mid(0, at);
          lines_.remove(0, at + 1);
          return out;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::lock_guard<std::mutex> lock(m_);
    QStringList out = lines_;
    lines_.clear();
    return out;
  }

 private:
  int original_ = -1;
  int marks_ = 0;
  std::mutex m_;
  QByteArray partial_;
  QStringList lines_;
};

StandardError standardError;

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
  (void)!::write(2, line.constData(), static_cast<size_t>(line.size()));
  if (type == QtFatalMsg) std::abort();
}

// The lines standard error may show, each a pattern under the comment that
// gives its reason.
QList<QRegularExpression> allowedLines() {
  QList<QRegularExpression> out;
  QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/tests/display/allowed-log-lines"));
  if (!f.open(QIODevice::ReadOnly)) qFatal("tests/display/allowed-log-lines cannot be read");
  for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    QRegularExpression re(line);
    if (!re.isValid()) qFatal("bad pattern in allowed-log-lines: %s", qPrintable(line));
    out << re;
  }
  return out;
}

// ---------------------------------------------------------------------------
// What the window system shows.

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// A popup that takes the pointer (a menu, a combo box's list, the calendar)
// needs a seat on Wayland; a headless compositor has none (run-walk says so
// with CORVANTA_WALK_NO_SEAT), and Qt 6.4 then crashes opening one. Those
// steps run on X11 only.
bool popupsCanOpen() { return !onWayland() || qEnvironmentVariableIsEmpty("CORVANTA_WALK_NO_SEAT"); }

// The whole screen as the window system composes it. X11: the root window's
// image from the server. Wayland: the compositor's own screenshot (weston
// started with --debug allows its screenshooter client).
QImage screenImage() {
  if (!onWayland())
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  static QTemporaryDir shots;
  QProcess p;
  p.setWorkingDirectory(shots.path());
  p.start(QStringLiteral("weston-screenshooter"), {});
  QElapsedTimer t;
  t.start();
  while (p.state() != QProcess::NotRunning && t.elapsed() < 10000) QTest::qWait(10);
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  QImage image;
  for (const QFileInfo& f : QDir(shots.path()).entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
    image.load(f.filePath());
    QFile::remove(f.filePath());
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

bool samePixel(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
         std::abs(qBlue(a) - qBlue(b)) <= 40;
}

// A window's pixels against the screen at `origin`, over `region` (window
// coordinates). Within tolerance: at most 1% of the pixels differ, and no
// 16x16 cell of the region differs in more than half of its pixels (a stale
// button, a black rectangle).
struct Comparison {
  bool ok = false;
  qint64 bad = 0, total = 0;
  QRect worstCell;
  QString describe() const {
    return QStringLiteral("%1 of %2 pixels differ, worst cell at %3,%4")
        .arg(bad)
        .arg(total)
        .arg(worstCell.x())
        .arg(worstCell.y());
  }
};

Comparison compare(const QImage& screen, QPoint origin, const QImage& window, const QRegion& region) {
  Comparison c;
  int worst = 0;
  for (const QRect& r : region) {
    for (int cy = r.top(); cy <= r.bottom(); cy += 16)
      for (int cx = r.left(); cx <= r.right(); cx += 16) {
        const QRect cell = QRect(cx, cy, 16, 16) & r;
        int cellBad = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
          for (int x = cell.left(); x <= cell.right(); ++x) {
            const QPoint s = origin + QPoint(x, y);
            ++c.total;
            if (x >= window.width() || y >= window.height()) continue;
            const bool inside = s.x() >= 0 && s.y() >= 0 && s.x() < screen.width() && s.y() < screen.height();
            if (!inside || !samePixel(screen.pixel(s), window.pixel(x, y))) ++cellBad;
          }
        c.bad += cellBad;
        if (cellBad * 2 > cell.width() * cell.height() && cellBad > worst) {
          worst = cellBad;
          c.worstCell = cell;
        }
      }
  }
  c.ok = c.total > 0 && c.bad * 100 <= c.total && worst == 0;
  return c;
}

// Wayland tells no client where its windows are: the window is looked for in
// the screenshot, by a grid of sample points of its visible region.
std::optional<QPoint> findOnScreen(const QImage& screen, const QImage& window, const QRegion& region) {
  QList<QPoint> samples;
  for (int y = 3; y < window.height(); y += 23)
    for (int x = 5; x < window.width(); x += 29)
      if (region.contains(QPoint(x, y))) samples << QPoint(x, y);
  if (samples.isEmpty()) return std::nullopt;
  std::optional<QPoint> best;
  qsizetype fewest = samples.size() / 10 + 1;  // more misses than this is no match
  for (int oy = 0; oy + window.height() <= screen.height(); ++oy)
    for (int ox = 0; ox + window.width() <= screen.width(); ++ox) {
      qsizetype misses = 0;
      for (const QPoint& p : samples) {
        if (!samePixel(screen.pixel(ox + p.x(), oy + p.y()), window.pixel(p))) ++misses;
        if (misses >= fewest) break;
      }
      if (misses < fewest) {
        fewest = misses;
        best = QPoint(ox, oy);
        if (misses == 0) return best;
      }
    }
  return best;
}

// X11: the window manager's stacking order of the windows it manages
// (_NET_CLIENT_LIST_STACKING, bottom first).
QList<WId> managedStacking() {
  QProcess p;
  p.start(QStringLiteral("xprop"),
          {QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  p.waitForFinished(5000);
  QList<WId> out;
  const QString text = QString::fromLatin1(p.readAllStandardOutput());
  QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(text);
  while (it.hasNext()) out << it.next().captured(0).toULongLong(nullptr, 16);
  return out;
}

// What a command writes, or nothing when it does not finish in time.
QString outputOf(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(5000)) return {};
  return QString::fromLatin1(p.readAllStandardOutput());
}

// Where a window stands on the screen with the window manager's frame, as the
// X server and the window manager tell it now. The widget's own
// frameGeometry() can lag behind: on a busy machine a dialog mapped before the
// window manager announced its frame (_NET_FRAME_EXTENTS) was still taken for
// a window without a title bar seconds later.
QRect frameOnScreen(const QWidget* w) {
  if (onWayland() || !w->internalWinId()) return w->frameGeometry();
  const QString id = QString::number(w->internalWinId());
  const QString info = outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
  auto field = [&](const char* name) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name))).match(info);
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
  };
  const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y"), width = field("Width"),
             height = field("Height");
  if (!x || !y || !width || !height) return w->frameGeometry();
  QRect client(*x, *y, *width, *height);
  // "_NET_FRAME_EXTENTS = left, right, top, bottom"
  const QString extents = outputOf(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("-notype"),
                                                             QStringLiteral("_NET_FRAME_EXTENTS")});
  const QStringList sides = extents.section(QLatin1Char('='), 1).split(QLatin1Char(','));
  if (sides.size() != 4) return client;
  return client.adjusted(-sides[0].trimmed().toInt(), -sides[2].trimmed().toInt(), sides[1].trimmed().toInt(),
                         sides[3].trimmed().toInt());
}

// The visible top-level windows of the program, bottom to top. On X11 the
// managed ones in the window manager's order; elsewhere the main window, then
// secondary windows, then modal dialogs (the active one last). Popups and tips
// above them all.
QList<QWidget*> windowsBottomToTop(QWidget* main) {
  QList<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Desktop && w->width() > 1) out << w;
  const QList<WId> stacking = onWayland() ? QList<WId>() : managedStacking();
  auto rank = [&](QWidget* w) {
    if (w == QApplication::activePopupWidget()) return 2000;
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return 1500;
    const qsizetype managed = stacking.indexOf(w->internalWinId());
    if (managed >= 0) return int(managed);
    if (w == main) return 1000;
    if (w == QApplication::activeModalWidget()) return 1003;
    if (w->isModal()) return 1002;
    return 1001;
  };
  std::stable_sort(out.begin(), out.end(), [&](QWidget* a, QWidget* b) { return rank(a) < rank(b); });
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------

class DisplayWalk : public QObject {
  Q_OBJECT

 public:
  DisplayWalk() : artifacts_(qEnvironmentVariable("CORVANTA_DISPLAY_ARTIFACTS")) {}

 private:
  testing::FakeWorld world_;
  ui::MainWindow* window_ = nullptr;
  QList<QRegularExpression> allowed_;
  QString artifacts_;
  QHash<QWidget*, QPoint> foundAt_;  // Wayland: where each window was last found

  QString failureOfStep(const QString& step);

  // Fails the current test unless, within a few seconds, every window of the
  // program shows on the screen what it renders, and no unlisted line came
  // on standard error.
  void expectScreenTrue(const QString& step) {
    // No widget inside the main window is a native window of its own: its
    // OpenGL composition could not draw into it.
    if (window_) {
      QStringList native;
      for (QWidget* w : window_->findChildren<QWidget*>())
        if (w->window() == window_ && w->internalWinId())
          native << w->objectName() + '/' + w->metaObject()->className();
      if (!native.isEmpty())
        QFAIL(qPrintable(step + QStringLiteral(": native widgets inside the main window: ") + native.join(' ')));
    }
    const QString failure = failureOfStep(step);
    const QStringList faults = unlistedLogLines();
    if (!faults.isEmpty())
      QFAIL(qPrintable(step + QStringLiteral(": standard error says\n  ") + faults.join(QStringLiteral("\n  "))));
    if (!failure.isEmpty()) QFAIL(qPrintable(step + QStringLiteral(": ") + failure));
  }

  QStringList unlistedLogLines() {
    QStringList out;
    for (const QString& line : standardError.take())
      if (std::none_of(allowed_.begin(), allowed_.end(),
                       [&](const QRegularExpression& re) { return re.match(line).hasMatch(); }))
        out << line;
    return out;
  }

  // A real click through the X server (the window manager sees it as a
  // user's click); on Wayland, where no client may send input, the event is
  // sent to the widget under the point.
  void clickAt(QPoint global) {
    if (!onWayland()) {
      const int rc = QProcess::execute(QStringLiteral("xdotool"),
                                       {QStringLiteral("mousemove"), QString::number(global.x()),
                                        QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
      QCOMPARE(rc, 0);
      QTest::qWait(200);
      return;
    }
    QWidget* target = QApplication::widgetAt(global);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
  }

  // A click delivered at once (a dialog it opens runs inside it).
  void clickWidget(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

  // Runs `trigger`, which opens a modal dialog and waits in it; `inside`
  // checks the dialog while it is open (from a timer of the dialog's own
  // event loop), then the dialog is cancelled if `inside` left it open.
  void whileModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& inside,
                  QWidget* under = nullptr) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == under || !modal->isVisible() || ran) return;
      ran = true;
      poll.stop();
      QPointer<QWidget> dialog = modal;
      inside(modal);
      if (dialog && dialog->isVisible()) static_cast<QDialog*>(dialog.data())->reject();
    });
    poll.start();
    trigger();
    poll.stop();
    QVERIFY2(ran, "no dialog opened");
    QVERIFY2(!QTest::currentTestFailed(), "the dialog's check failed");
  }

  void selectPage(int k) {
    const QString name = QString::fromUtf8(ui::pageTable()[k - 1].button);
    clickWidget(find<QWidget>(window_, name));
  }

  void waitUntil(const std::function<bool()>& condition, const char* what) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 10000) QTest::qWait(20);
    QVERIFY2(condition(), what);
  }

  ui::RecordsPage* recordsPage() { return window_->recordsPage(); }

  ui::AnalysisWindow* openAnalysis() {
    selectPage(6);
    clickWidget(find<QWidget>(window_, QStringLiteral("G按钮_走势分析")));
    ui::AnalysisWindow* a = recordsPage()->analysisWindow();
    [&] {
      waitUntil([&] { return a && a->isVisible() && a->windowHandle() && a->windowHandle()->isExposed(); },
                "the analysis window shows");
    }();
    return a;
  }

 private slots:
  void initTestCase() {
    allowed_ = allowedLines();
    standardError.capture();
    qInstallMessageHandler(writeMessage);
    // The program as it runs: the web engine on (the window composes through
    // OpenGL), the bundled history in the program's folder, the bundled site.
    ui::Browser::setEngineEnabled(true);
    std::filesystem::copy_file(CORVANTA_SOURCE_DIR "/site/soft/kaijiangjilu.txt", world_.dir.path() / "开奖记录.Quorr");
    ui::Platform platform = world_.platform();
    platform.defaultSite = QUrl::fromLocalFile(QStringLiteral(CORVANTA_SOURCE_DIR "/site"));
    platform.questions = &boxes_;
    window_ = new ui::MainWindow(platform);
    window_->setAttribute(Qt::WA_DeleteOnClose);
  }

  // Start-up as the program does it: the look, shown, then started once painted.
  void startUpAndFirstPaint() {
    window_->launch();
    waitUntil([this] { return window_->windowHandle() && window_->windowHandle()->isExposed(); }, "the window shows");
    // The home page's web view is made once the window is painted.
    waitUntil([this] { return window_->boardPage()->homeBrowser()->view() != nullptr; },
              "the home page's view is made");
    QTest::qWait(500);
    expectScreenTrue(QStringLiteral("start-up"));
  }

  void everyPage() {
    for (int k = 1; k <= 9; ++k) {
      selectPage(k);
      expectScreenTrue(QStringLiteral("page %1 (%2)").arg(k).arg(QString::fromUtf8(ui::pageTable()[k - 1].title)));
    }
    selectPage(1);
    expectScreenTrue(QStringLiteral("back to page 1"));
  }

  void analysisWindowOpenEachTabClosedByItsButton() {
    ui::AnalysisWindow* a = openAnalysis();
    QVERIFY(a);
    expectScreenTrue(QStringLiteral("analysis window opened"));
    auto* tabs = find<QTabWidget>(a, QStringLiteral("走势分析_页"));
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      expectScreenTrue(QStringLiteral("analysis tab %1 (%2)").arg(i).arg(tabs->tabText(i)));
    }
    tabs->setCurrentIndex(0);
    // A combo box's popup on the analysis window.
    if (popupsCanOpen()) {
      auto* range = find<QComboBox>(a, QStringLiteral("走势分析_期数"));
      range->showPopup();
      waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, "the combo popup shows");
      expectScreenTrue(QStringLiteral("analysis range popup"));
      range->hidePopup();
    }
    // The file dialog of 保存CSV, opened and cancelled.
    whileModal([&] { clickWidget(find<QWidget>(a, QString::fromUtf8("走势分析_保存CSV_冷热"))); },
               [&](QWidget* dialog) {
                 QVERIFY(qobject_cast<QFileDialog*>(dialog));
                 expectScreenTrue(QStringLiteral("file dialog open"));
               });
    expectScreenTrue(QStringLiteral("file dialog cancelled"));
    // The main window clicked where the analysis window leaves it visible.
    if (!onWayland()) {
      const QRegion visible = QRegion(window_->geometry()) - QRegion(frameOnScreen(a).adjusted(-4, -4, 4, 4));
      QVERIFY(!visible.isEmpty());
      const QRect strip = *visible.begin();
      clickAt(strip.center());
      expectScreenTrue(QStringLiteral("main window clicked while the analysis window is open"));
    }
    // Closed by its own button (the window manager's close, Alt+F4 under
    // openbox), then a navigation button pressed.
    if (!onWayland()) {
      a->activateWindow();
      waitUntil([a] { return a->isActiveWindow(); }, "the analysis window is active");
      QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
    } else {
      a->close();
    }
    waitUntil([a] { return !a->isVisible(); }, "the analysis window closes");
    expectScreenTrue(QStringLiteral("analysis window closed by its own button"));
    QWidget* home = find<QWidget>(window_, QString::fromUtf8(ui::pageTable()[0].button));
    clickAt(home->mapToGlobal(home->rect().center()));
    QVERIFY(window_->boardPage()->isVisible());
    expectScreenTrue(QStringLiteral("navigation after the analysis window closed"));
  }

  void minimiseAndRestore() {
    if (onWayland()) QSKIP("a Wayland client cannot bring back a minimised window itself");
    clickWidget(find<QWidget>(window_, QStringLiteral("图形按钮_最小化")));
    waitUntil([this] { return window_->isMinimized() || !window_->windowHandle()->isExposed(); },
              "the window is minimised");
    window_->bringToFront();
    waitUntil([this] { return !window_->isMinimized() && window_->windowHandle()->isExposed(); }, "the window is back");
    expectScreenTrue(QStringLiteral("minimised and restored"));
  }

  // A check box is clicked on its box.
  void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2)); }

  void keepOnTopOnAndOff() {
    selectPage(8);
    auto* box = find<QCheckBox>(window_, QStringLiteral("F选择框_窗口置顶"));
    for (int i = 0; i < 2; ++i) {
      const bool was = window_->isAlwaysOnTop();
      tick(box);
      QCOMPARE(window_->isAlwaysOnTop(), !was);
      expectScreenTrue(window_->isAlwaysOnTop() ? QStringLiteral("置顶 on") : QStringLiteral("置顶 off"));
    }
    // The analysis window opened over a window kept on top.
    if (!window_->isAlwaysOnTop()) tick(box);
    QVERIFY(window_->isAlwaysOnTop());
    openAnalysis();
    expectScreenTrue(QStringLiteral("analysis window over a window kept on top"));
    recordsPage()->analysisWindow()->close();
    selectPage(8);
    tick(box);
    QVERIFY(!window_->isAlwaysOnTop());
    expectScreenTrue(QStringLiteral("置顶 off again"));
  }

  void tipBalloon() {
    selectPage(1);
    auto* tips = window_->boardPage()->tips();
    // A control of the board that carries a tip.
    QWidget* target = nullptr;
    for (QWidget* w : window_->boardPage()->findChildren<QWidget*>())
      if (!target && w->isVisible() && !w->toolTip().isEmpty()) target = w;
    QVERIFY(target);
    tips->showTip(target, target->mapToGlobal(target->rect().center()));
    waitUntil([tips] { return tips->shownTip() && tips->shownTip()->isVisible(); }, "the tip shows");
    expectScreenTrue(QStringLiteral("a tip"));
    tips->hideTip();
    expectScreenTrue(QStringLiteral("the tip hidden"));
  }

  // The memo changed, the window closed: the program's question box, cancelled.
  void messageBox() {
    selectPage(5);
    auto* memo = find<QPlainTextEdit>(window_, QStringLiteral("D编辑框"));
    memo->document()->setModified(true);
    bool closes = true;
    whileModal([&] { closes = window_->requestClose(); },
               [&](QWidget* box) {
                 QVERIFY(qobject_cast<QMessageBox*>(box));
                 expectScreenTrue(QStringLiteral("a message box"));
                 static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
               });
    QVERIFY(!closes);
    memo->document()->setModified(false);
    expectScreenTrue(QStringLiteral("the message box answered"));
  }

  // 设置字体: the memo font dialog, and its colour dialog opened from it.
  void memoFontAndColourDialogs() {
    selectPage(5);
    whileModal([&] { clickWidget(find<QWidget>(window_, QStringLiteral("D按钮_设置字体"))); },
               [&](QWidget* fontDialog) {
                 QCOMPARE(fontDialog->objectName(), QStringLiteral("D通用对话框"));
                 expectScreenTrue(QStringLiteral("the memo font dialog"));
                 QAbstractButton* colour = nullptr;
                 for (auto* b : fontDialog->findChildren<QAbstractButton*>())
                   if (b->text() == QString::fromUtf8("颜色…")) colour = b;
                 QVERIFY(colour);
                 whileModal([&] { clickWidget(colour); },
                            [&](QWidget* colourDialog) {
                              QVERIFY(qobject_cast<QColorDialog*>(colourDialog));
                              expectScreenTrue(QStringLiteral("the colour dialog over the font dialog"));
                            },
                            fontDialog);
                 expectScreenTrue(QStringLiteral("the font dialog after the colour dialog"));
               });
    expectScreenTrue(QStringLiteral("the memo font dialog cancelled"));
  }

  void contextMenu() {
    if (!popupsCanOpen()) QSKIP("no pointer on this compositor");
    selectPage(5);
    ui::MemoPage* memo = window_->memoPage();
    QMenu* menu = memo->contextMenu();
    auto* editor = find<QPlainTextEdit>(window_, QStringLiteral("D编辑框"));
    menu->popup(editor->mapToGlobal(QPoint(40, 40)));
    waitUntil([menu] { return menu->isVisible(); }, "the menu shows");
    expectScreenTrue(QStringLiteral("the memo's context menu"));
    menu->hide();
    expectScreenTrue(QStringLiteral("the context menu closed"));
  }

  void calendarPopup() {
    if (!popupsCanOpen()) QSKIP("no pointer on this compositor");
    selectPage(3);
    auto* edit = find<QDateEdit>(window_, QStringLiteral("C农历日期框_公历"));
    // The arrow at the right end opens the calendar.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 8, edit->height() / 2));
    waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, "the calendar shows");
    QVERIFY(QApplication::activePopupWidget()->findChild<QCalendarWidget*>() ||
            qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget()));
    expectScreenTrue(QStringLiteral("the calendar popup"));
    QApplication::activePopupWidget()->close();
    expectScreenTrue(QStringLiteral("the calendar popup closed"));
  }

  void everySkin() {
    for (int style = 3; style >= 0; --style) {
      selectPage(8);
      tick(window_->settingsPage()->styleBox(style));
      QVERIFY(window_->settingsPage()->styleBox(style)->isChecked());
      expectScreenTrue(QStringLiteral("style %1 on the settings page").arg(style));
      selectPage(6);
      expectScreenTrue(QStringLiteral("style %1 on the records page").arg(style));
    }
  }

  // The analysis window open, the main window closed with its own button:
  // both leave the screen.
  void closingTheMainWindowTakesTheAnalysisWindow() {
    QPointer<ui::AnalysisWindow> a = openAnalysis();
    expectScreenTrue(QStringLiteral("analysis window opened again"));
    QPointer<QWidget> main = window_;
    clickWidget(find<QWidget>(window_, QStringLiteral("图形按钮_关闭")));
    waitUntil([&] { return !main && !a; }, "the main window and the analysis window are gone");
    window_ = nullptr;
    QTest::qWait(200);
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    const QStringList faults = unlistedLogLines();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
  }

 private:
  class BoxQuestions : public ui::Questions {
   public:
    // As the program asks: a modal message box over the window.
    QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override {
      QMessageBox box(icon, title, text, buttons, parent);
      return static_cast<QMessageBox::StandardButton>(box.exec());
    }
  } boxes_;
};

QString DisplayWalk::failureOfStep(const QString& step) {
  QElapsedTimer t;
  t.start();
  QString failure;
  QStringList compared;  // what was compared, for the log
  int round = 0;
  do {
    QTest::qWait(round++ == 0 ? 100 : 150);
    failure.clear();
    compared.clear();
    const QList<QWidget*> windows = windowsBottomToTop(window_);
    if (windows.isEmpty()) return QStringLiteral("no window of the program is visible");
    QList<QImage> rendered;
    for (QWidget* w : windows) rendered << w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = screenImage();
    if (screen.isNull()) {
      failure = QStringLiteral("no screenshot");
      continue;
    }
    // Top to bottom: on Wayland the windows above one are found first.
    for (int i = int(windows.size()) - 1; i >= 0 && failure.isEmpty(); --i) {
      QWidget* w = windows[i];
      const QImage& image = rendered[i];
      // On a compositor without a seat no window is ever active, and two
      // windows are not compared there: a message box, whose screen shows
      // its default button as focused while grab() draws it plain (the
      // screen is not stale: a changed text reaches it), and a tip, which
      // is not found where the compositor put it. Both are compared on X11;
      // here, the windows under them are compared once they are gone.
      if (!popupsCanOpen() && (w->windowType() == Qt::ToolTip || qobject_cast<QMessageBox*>(w))) {
        compared << QStringLiteral("(not compared: %1 and the windows under it)").arg(w->metaObject()->className());
        break;
      }
      if (image.size() != w->size()) {
        failure = QStringLiteral("%1 renders at another scale").arg(w->objectName());
        break;
      }
      QRegion region(QRect(QPoint(0, 0), w->size()));
      for (int j = i + 1; j < windows.size(); ++j) {
        // Windows above it: their frame, and the window manager's margin.
        const QRect above = frameOnScreen(windows[j]).adjusted(-6, -6, 6, 6);
        if (onWayland()) {
          if (!foundAt_.contains(windows[j])) continue;
          region -= QRegion(QRect(foundAt_[windows[j]] - QPoint(40, 40), windows[j]->size() + QSize(80, 80))
                                .translated(-foundAt_.value(w)));
        } else {
          region -= QRegion(above.translated(-w->geometry().topLeft()));
        }
      }
      qint64 area = 0;
      for (const QRect& r : region) area += qint64(r.width()) * r.height();
      if (area * 20 < qint64(w->width()) * w->height()) continue;  // hidden, or nearly
      QPoint origin;
      if (onWayland()) {
        Comparison c;
        if (foundAt_.contains(w)) c = compare(screen, foundAt_[w], image, region);
        if (!c.ok) {
          const auto at = findOnScreen(screen, image, region);
          if (!at) {
            failure = QStringLiteral("%1 (%2) is not on the screen").arg(w->objectName(), w->metaObject()->className());
            continue;
          }
          foundAt_[w] = *at;
        }
        origin = foundAt_[w];
      } else {
        origin = w->geometry().topLeft();
      }
      const Comparison c = compare(screen, origin, image, region);
      compared.prepend(
          QStringLiteral("%1 %2 px")
              .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
              .arg(c.total));
      if (!c.ok) {
        failure = QStringLiteral("%1 (%2) at %3,%4: %5")
                      .arg(w->objectName(), w->metaObject()->className())
                      .arg(origin.x())
                      .arg(origin.y())
                      .arg(c.describe());
        if (!artifacts_.isEmpty() && t.elapsed() > 5000) {
          QDir().mkpath(artifacts_);
          QString base = step;
          base.replace(QRegularExpression(QStringLiteral("[^\\w]+")), QStringLiteral("_"));
          screen.save(artifacts_ + '/' + base + QStringLiteral("-screen.png"));
          image.save(artifacts_ + '/' + base + QStringLiteral("-window.png"));
        }
      }
    }
  } while (!failure.isEmpty() && t.elapsed() < 6000);
  if (failure.isEmpty())
    std::printf("  screen true after '%s': %s\n", qPrintable(step), qPrintable(compared.join(QStringLiteral(", "))));
  std::fflush(stdout);
  return failure;
}

int main(int argc, char** argv) {
  // As the program starts (src/ui/app/main.cpp).
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  ui::setUpApplicationAttributes();
  QApplication app(argc, argv);
  ui::setUpDesktopApplication();
  ui::useChineseLanguage(app);
  DisplayWalk walk;
  return QTest::qExec(&walk, argc, argv);
}

#include "display_walk.moc"
