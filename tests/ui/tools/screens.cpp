// corvanta-screens OUT_DIR PROGRAM_DIR
// Starts the real window (real seams, real browsers, the program's Chinese
// translations) over the files in PROGRAM_DIR and saves a picture of every
// page, of the enlarged pasted-number box, the address editor, the calendar,
// close-ups of the small controls (the paste box at rest, the calendar, the
// records page's check boxes and spin box), the live page without addresses,
// a tip, a question box and the font and colour dialogs, in each of the four
// skins: OUT_DIR/<skin>-<nn>-<what>.png. Last, with the site out of reach,
// OUT_DIR/offline-home.png shows the program's own page in the home browser.
// scripts/screenshots runs it under Xvfb while the bundled site is served.
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/app/Language.h"
#include "ui/app/MainWindow.h"
#include "ui/board/BoardPage.h"
#include "ui/board/TipBalloon.h"
#include "ui/memo/MemoFontDialog.h"
#include "ui/memo/MemoPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/web/Browser.h"
#include "ui/web/LivePage.h"

using namespace corvanta::ui;

namespace {

QString u8s(const char* s) { return QString::fromUtf8(s); }

// The window with `top` (a dialog, pop-up or tip window) drawn where it
// stands; the picture grows where `top` reaches past the window.
QPixmap withWindowOnTop(MainWindow& window, QWidget* top) {
  const QPixmap base = window.grab();
  if (!top) return base;
  const QPoint at = window.mapFromGlobal(top->mapToGlobal(QPoint(0, 0)));
  const QRect all = QRect(QPoint(0, 0), base.size()).united(QRect(at, top->size()));
  QPixmap shot(all.size());
  shot.fill(QColor(0x40, 0x40, 0x40));
  QPainter p(&shot);
  p.drawPixmap(-all.topLeft(), base);
  p.drawPixmap(at - all.topLeft(), top->grab());
  return shot;
}

// A part of `w` drawn three times as large, to see the small controls.
QPixmap closeUp(QWidget* w, const QRect& part) {
  if (!w) return {};
  const QPixmap pm = w->grab(part.isNull() ? w->rect() : part);
  return pm.scaled(pm.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The prediction page with its date box's calendar open, as a press on the
// box's arrow opens it.
void openCalendar(MainWindow& window) {
  window.selectPage(3);
  if (auto* edit = window.findChild<QDateEdit*>()) {
    const QPointF arrow(edit->width() - 8, edit->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, edit->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
  }
}

void click(MainWindow& window, const char* name) {
  if (auto* b = window.findChild<QAbstractButton*>(u8s(name))) b->click();
}

QWidget* tipWindow(MainWindow& window) { return window.boardPage()->tips()->shownTip(); }

// The tip of `control`, shown as when the pointer rests on it (at `at` in the
// window, else in the middle of the control).
void showTip(MainWindow& window, const char* control, QPoint at = {}) {
  auto* target = window.findChild<QWidget*>(u8s(control));
  if (!target) return;
  const QPoint where = at.isNull() ? target->mapToGlobal(target->rect().center()) : window.mapToGlobal(at);
  window.boardPage()->tips()->showTip(target, where);
}

void hideTip(MainWindow& window) { window.boardPage()->tips()->hideTip(); }

struct Shot {
  QString name;
  std::function<void()> prepare;
  std::function<QPixmap()> take;
  std::function<void()> cleanup;
  int waitMs = 500;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: corvanta-screens OUT_DIR PROGRAM_DIR\n");
    return 2;
  }
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  useChineseLanguage(app);
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(outDir);
  RealPlatform real;
  real.platform.programDir = QString::fromLocal8Bit(argv[2]);
  MainWindow window(real.platform);
  window.move(0, 0);
  window.show();
  window.activateWindow();
  window.startUp();

  // A board with something to see: two filters ticked, one zodiac pressed, one ball killed.
  BoardPage* board = window.boardPage();
  for (const char* f : {"A选择框_红波", "A选择框_家畜", "A选择框_尾5"}) click(window, f);
  board->zodiacButton(3)->click();
  board->ball(41)->click();
  // A count on the statistics page and one prediction.
  for (const char* b :
       {"T按钮_红波", "T按钮_红单", "T按钮5", "T按钮5", "T按钮_鼠", "T按钮_3余1", "T按钮_11合", "T按钮_统计"})
    click(window, b);
  click(window, "C按钮_分析预测");
  MemoPage* memo = window.memoPage();

  const char* skinNames[] = {"standard", "blue", "green", "silver"};
  std::vector<Shot> shots;
  std::unique_ptr<QWidget> dialog;
  for (int skin = 0; skin < 4; ++skin) {
    const QString prefix = QString::fromLatin1(skinNames[skin]) + QLatin1Char('-');
    // Pages whose web views load on their first visit get more time then.
    const int firstWait = skin == 0 ? 3500 : 500;
    auto page = [&, prefix](const char* name, int k, int wait) {
      shots.push_back({prefix + QString::fromLatin1(name), [&window, k] { window.selectPage(k); }, {}, {}, wait});
    };
    shots.push_back({prefix + "00-skin",
                     [&window, skin] {
                       QCheckBox* box = window.settingsPage()->styleBox(skin);
                       if (!box->isChecked()) box->click();
                     },
                     {},
                     {},
                     300});
    page("01-board", 1, 800);
    shots.push_back({prefix + "02-board-paste-box",
                     [&window, board] {
                       window.selectPage(1);
                       board->pasteEdit()->setPlainText(
                           u8s("第2018017期 特码 08\n第2018018期 特码 19\n第2018019期 特码 33\n"
                               "关注：07 12 26 38 41 45\n杀：03 14 25 36 47"));
                       // Under Xvfb without a window manager the window is never
                       // active, so the box is told it got the focus.
                       board->pasteEdit()->setFocus();
                       QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
                       QApplication::sendEvent(board->pasteEdit(), &in);
                     },
                     {},
                     [board] {
                       QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
                       QApplication::sendEvent(board->pasteEdit(), &out);
                     }});
    shots.push_back({prefix + "03-board-tip",
                     [&window] {
                       window.selectPage(1);
                       showTip(window, "A选择框_红波", QPoint(500, 487));
                     },
                     [&window] { return withWindowOnTop(window, tipWindow(window)); }, [&window] { hideTip(window); },
                     900});
    shots.push_back({prefix + "02z-paste-box-close-up",
                     [&window] { window.selectPage(1); },
                     [&window] { return closeUp(&window, QRect(640, 335, 340, 95)); },
                     {},
                     300});
    page("04-stats", 2, 500);
    page("05-predict", 3, firstWait);
    shots.push_back({prefix + "06-predict-calendar", [&window] { openCalendar(window); },
                     [&window] { return withWindowOnTop(window, QApplication::activePopupWidget()); },
                     [] {
                       if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                     }});
    shots.push_back({prefix + "06z-calendar-close-up", [&window] { openCalendar(window); },
                     [] { return closeUp(QApplication::activePopupWidget(), {}); },
                     [] {
                       if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                     }});
    page("07-live", 4, firstWait);
    // 现场直播 with no address set: the page says where to set them.
    shots.push_back({prefix + "07-live-no-address",
                     [&window] {
                       window.selectPage(4);
                       const QStringList kept = window.livePage()->addresses();
                       window.livePage()->setAddresses({});
                       click(window, "B按钮_现场直播");
                       window.livePage()->setAddresses(kept);
                     },
                     {},
                     {},
                     300});
    shots.push_back({prefix + "08-live-address-editor",
                     [&window] {
                       window.selectPage(4);
                       window.livePage()->openLiveAddressEditor();
                       window.livePage()->saveLiveAddresses();
                     },
                     {},
                     [&window] { window.livePage()->closeLiveAddressEditor(); }});
    shots.push_back({prefix + "09-memo",
                     [&window, memo] {
                       window.selectPage(5);
                       memo->showMemoMessage(u8s("保存备忘录内容到文件成功！＾_＾"));
                     },
                     {},
                     {},
                     500});
    shots.push_back({prefix + "10-memo-font-dialog",
                     [&window, memo, &dialog] {
                       window.selectPage(5);
                       dialog = std::make_unique<MemoFontDialog>(&window, memo->look());
                       dialog->show();
                     },
                     [&window, &dialog] { return withWindowOnTop(window, dialog.get()); },
                     [&dialog] { dialog.reset(); }});
    shots.push_back({prefix + "11-colour-dialog",
                     [&window, &dialog] {
                       auto* d = new QColorDialog(QColor(0x1f, 0x5f, 0xc8), &window);
                       d->setOption(QColorDialog::DontUseNativeDialog);
                       dialog.reset(d);
                       d->show();
                     },
                     [&window, &dialog] { return withWindowOnTop(window, dialog.get()); },
                     [&dialog] { dialog.reset(); }});
    page("12-records", 6, 1500);
    shots.push_back({prefix + "13-records-tip",
                     [&window] {
                       window.selectPage(6);
                       showTip(window, "G编辑框_数据");
                     },
                     [&window] { return withWindowOnTop(window, tipWindow(window)); }, [&window] { hideTip(window); },
                     900});
    shots.push_back({prefix + "12y-records-query-close-up",
                     [&window] { window.selectPage(6); },
                     [&window] { return closeUp(&window, QRect(30, 595, 465, 135)); },
                     {},
                     300});
    shots.push_back({prefix + "12z-records-font-close-up",
                     [&window] { window.selectPage(6); },
                     [&window] { return closeUp(&window, QRect(685, 595, 305, 135)); },
                     {},
                     300});
    page("14-attributes", 7, 400);
    shots.push_back({prefix + "15-settings",
                     [&window] {
                       window.selectPage(8);
                       window.settingsPage()->showSettingsMessage(u8s("保存成功！＾_＾"));
                     },
                     {},
                     {},
                     400});
    page("16-help", 9, firstWait);
    shots.push_back({prefix + "17-update", [&window] { window.pageTabs()->setCurrentIndex(9); }, {}, {}, 300});
    shots.push_back(
        {prefix + "18-question",
         [&window, &dialog] {
           window.selectPage(5);
           auto* box = new QMessageBox(QMessageBox::Question, u8s("提醒"), u8s("内容已经被修改，是否保存？"),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &window);
           dialog.reset(box);
           box->show();
         },
         [&window, &dialog] { return withWindowOnTop(window, dialog.get()); }, [&dialog] { dialog.reset(); }});
  }
  // The site out of reach: the home browser shows the program's own page.
  shots.push_back({QStringLiteral("offline-home"),
                   [&window] {
                     window.settingsPage()->styleBox(0)->click();
                     window.selectPage(1);
                     window.boardPage()->homeBrowser()->navigate(
                         QUrl(QStringLiteral("http://127.0.0.1:9/soft/soft.htm")));
                   },
                   {},
                   {},
                   3000});

  std::size_t next = 0;
  std::function<void()> step = [&] {
    if (next == shots.size()) {
      app.exit(0);
      return;
    }
    Shot& s = shots[next];
    if (s.prepare) s.prepare();
    QTimer::singleShot(s.waitMs, &window, [&] {
      Shot& done = shots[next];
      if (!done.name.endsWith(QLatin1String("00-skin"))) {
        const QPixmap pm = done.take ? done.take() : window.grab();
        pm.save(outDir + QLatin1Char('/') + done.name + QStringLiteral(".png"));
      }
      if (done.cleanup) done.cleanup();
      ++next;
      QTimer::singleShot(50, &window, step);
    });
  };
  QTimer::singleShot(3000, &window, step);
  return app.exec();
}
