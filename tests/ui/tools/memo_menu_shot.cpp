// corvanta-memo-menu-shot OUT.png [PROGRAM_DIR]
// Starts the real window, shows the memo page with some text selected and its
// right-click menu open, and saves a picture of the window with the menu on it.
#include <unistd.h>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

#include "ui/app/MainWindow.h"
#include "ui/memo/MemoPage.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: corvanta-memo-menu-shot OUT.png [PROGRAM_DIR]\n");
    return 2;
  }
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  corvanta::ui::RealPlatform real;
  if (argc > 2) real.platform.programDir = QString::fromLocal8Bit(argv[2]);
  corvanta::ui::MainWindow window(real.platform);
  window.show();
  window.startUp();
  const QString out = QString::fromLocal8Bit(argv[1]);
  auto* memo = window.memoPage();
  QTimer::singleShot(300, &window, [&] {
    window.selectPage(5);
    auto* editor = memo->editor();
    const QString marked = QString::fromUtf8("07 08 19 26 33 41");
    if (!editor->find(marked)) memo->appendMemoText(QString::fromUtf8("\n今日关注：") + marked + "\n");
    editor->moveCursor(QTextCursor::Start);
    editor->find(marked);
    const QRect caret = editor->cursorRect();
    memo->contextMenu()->popup(editor->viewport()->mapToGlobal(caret.bottomRight() + QPoint(8, 4)));
  });
  QTimer::singleShot(1500, &window, [&] {
    QPixmap shot = window.grab();
    QMenu* menu = memo->contextMenu();
    QPainter p(&shot);
    p.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    p.end();
    shot.save(out);
    app.exit(0);
  });
  return app.exec();
}
