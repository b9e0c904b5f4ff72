// corvanta-update-drill: the program as main.cpp builds it (real seams, one
// copy per folder, the hand-over of the update's restart), with an updater
// that trusts the public key in `drill-key.pub` beside it instead of the
// built-in one. tests/fault/update-restart drives it.
//
// When the file `drill-update` is in the program folder, the drill removes it,
// checks for an update at once, downloads whatever is offered, and closes the
// window on completion, which swaps the download in and starts it: the copy so
// started finds no `drill-update` and simply runs. CORVANTA_DRILL_EXIT_DELAY_MS
// makes a copy take that long to end after its window is gone, on top of
// whatever the memo's size costs. With CORVANTA_DRILL_STOP set, a copy stops
// itself (SIGSTOP) once its window is gone, the successor started and the
// lock still held, until it is sent SIGCONT: a hand-over stalled for as long
// as the one who continues it likes.
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <csignal>

#include "ui/app/MainWindow.h"
#include "ui/app/SingleInstance.h"
#include "ui/update/UpdatePage.h"
#include "ui/update/Updater.h"

int main(int argc, char** argv) {
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  corvanta::ui::RealPlatform real;
  const QDir dir(real.platform.programDir);
  corvanta::ui::SingleInstance instance(real.platform.programDir, real.platform.questions);
  if (!instance.claim()) return 0;
  corvanta::ui::HandOverProcesses handOver(instance, *real.platform.processes);
  real.platform.processes = &handOver;

  const bool update = QFile::remove(dir.filePath(QStringLiteral("drill-update")));
  auto* window = new corvanta::ui::MainWindow(real.platform);
  QObject::connect(&instance, &corvanta::ui::SingleInstance::activationRequested, window, [window] {
    if (window->isVisible()) window->bringToFront();
  });
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (update) {
    QFile key(dir.filePath(QStringLiteral("drill-key.pub")));
    if (!key.open(QIODevice::ReadOnly)) return 3;
    auto* page = window->updatePage();
    page->useUpdater(std::make_unique<corvanta::ui::Updater>(window->context(), key.readAll().trimmed().toStdString()));
    QObject::connect(page->updater(), &corvanta::ui::Updater::offered, page, [page] { page->downloadUpdate(); });
    QObject::connect(page->updater(), &corvanta::ui::Updater::failed, &app, [](const QString& why) {
      fprintf(stderr, "drill: update failed: %s\n", qPrintable(why));
      QCoreApplication::exit(4);
    });
  }
  window->show();
  QTimer::singleShot(0, window, [window, update] {
    window->startUp();
    if (update) window->updatePage()->runUpdateCheck();
  });
  const int rc = app.exec();
  if (qEnvironmentVariableIsSet("CORVANTA_DRILL_STOP")) ::raise(SIGSTOP);
  if (const int delay = qEnvironmentVariableIntValue("CORVANTA_DRILL_EXIT_DELAY_MS"); delay > 0) QThread::msleep(delay);
  return rc;
}
