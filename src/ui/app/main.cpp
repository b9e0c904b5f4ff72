// Program entry: the Qt application, the real platform seams, the main window.
#include <QApplication>
#include <QTimer>
#include <unistd.h>

#include "ui/app/MainWindow.h"

int main(int argc, char** argv) {
  // Chromium's sandbox cannot run as root (as in CI); everywhere else it stays on.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The web views share one OpenGL context with the window.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvanta2018"));
  corvanta::ui::RealPlatform real;
  auto* window = new corvanta::ui::MainWindow(real.platform);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  QTimer::singleShot(0, window, [window] { window->startUp(); });
  return app.exec();
}
