// Program entry: the Qt application, the real platform seams, the main window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <unistd.h>

#include "stats/HeapReuse.h"
#include "ui/app/Language.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SingleInstance.h"
#include "ui/app/Startup.h"

int main(int argc, char** argv) {
  // --help and --version answer in the shell, without a window or a display.
  if (const auto status = corvanta::ui::answerCommandLine(argc, argv)) return *status;
  // Chromium's sandbox cannot run as root (as in CI); everywhere else it stays on.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The web views share one OpenGL context with the window.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  corvanta::stats::keepFreedMemoryForReuse();
  QApplication app(argc, argv);
  corvanta::ui::setUpDesktopApplication();
  // Before any widget: the toolkit's own dialogs and controls speak Chinese too.
  corvanta::ui::useChineseLanguage(app);
  corvanta::ui::RealPlatform real;
  if (!real.programDirError.isEmpty()) {
    // Installed and the per-user data folder cannot be made: nothing could be saved.
    QMessageBox::critical(nullptr, QStringLiteral("Corvanta2018"),
                          QString::fromUtf8("无法创建软件的数据文件夹，程序无法运行：\n") + real.programDirError);
    return 1;
  }
  // A copy already running on this folder is brought to the front instead.
  corvanta::ui::SingleInstance instance(real.platform.programDir);
  if (!instance.claim()) return 0;
  // The update's restart starts the next copy while this one still ends: it
  // stops answering first, so the next copy waits for it instead of ending.
  corvanta::ui::HandOverProcesses handOver(instance, *real.platform.processes);
  real.platform.processes = &handOver;
  auto* window = new corvanta::ui::MainWindow(real.platform);
  // A window already closed (ending) is not brought back.
  QObject::connect(&instance, &corvanta::ui::SingleInstance::activationRequested, window,
                   [window] { if (window->isVisible()) window->bringToFront(); });
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  QTimer::singleShot(0, window, [window] { window->startUp(); });
  return app.exec();
}
