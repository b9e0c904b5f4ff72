// corvanta-shoot PAGE OUT.png [WAIT_MS] [PROGRAM_DIR] [SCROLL_TO] [CLICKS]
// Starts the real window (real seams, real browsers), shows navigation page
// PAGE (1..9), waits, and saves a picture of the window: the screenshots of
// the README and the docs are made with it. SCROLL_TO scrolls the page's first
// plain-text box to the first line holding that text ("" for none). CLICKS is a
// comma-separated list of button objectNames clicked in order after the switch.
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include "ui/app/MainWindow.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: corvanta-shoot PAGE OUT.png [WAIT_MS] [PROGRAM_DIR] [SCROLL_TO] [CLICKS]\n");
    return 2;
  }
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  corvanta::ui::RealPlatform real;
  if (argc > 4) real.platform.programDir = QString::fromLocal8Bit(argv[4]);
  corvanta::ui::MainWindow window(real.platform);
  window.show();
  window.startUp();
  const int page = atoi(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  const int wait = argc > 3 ? atoi(argv[3]) : 3000;
  const QString scrollTo = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
  const QStringList clicks = argc > 6 ? QString::fromLocal8Bit(argv[6]).split(',', Qt::SkipEmptyParts) : QStringList();
  QTimer::singleShot(300, &window, [&] {
    window.selectPage(page);
    for (const QString& name : clicks)
      if (auto* b = window.findChild<QAbstractButton*>(name)) b->click();
    if (scrollTo.isEmpty()) return;
    if (auto* box = window.pageTabs()->currentWidget()->findChild<QPlainTextEdit*>()) {
      box->moveCursor(QTextCursor::End);
      box->find(scrollTo, QTextDocument::FindBackward);
    }
  });
  QTimer::singleShot(300 + wait, &window, [&] {
    window.grab().save(out);
    app.exit(0);
  });
  return app.exec();
}
