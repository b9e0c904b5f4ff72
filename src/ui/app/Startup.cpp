#include "ui/app/Startup.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <cstring>

static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace corvanta::ui {

std::optional<int> answerCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::printf(
          "usage: corvanta [--help | --version] [Qt options]\n"
          "\n"
          "Corvanta, the desktop assistant for a 01-49 draw lottery (its window is in Chinese).\n"
          "It keeps Corvanta.ini, the draw-record file and the memo beside the program when\n"
          "its folder may be written, else (installed) in $XDG_DATA_HOME/corvanta or\n"
          "~/.local/share/corvanta. The same rules from a shell: corvanta-cli help.\n"
          "\n"
          "  -h, --help     show this text and exit\n"
          "  -V, --version  show the version and exit\n");
      return 0;
    }
    if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) {
      std::printf("corvanta %s\n", CORVANTA_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

QIcon programIcon() {
  initIconResources();
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/corvanta-%1.png").arg(size), QSize(size, size));
  return icon;
}

void setUpDesktopApplication() {
  QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
  QCoreApplication::setApplicationVersion(QStringLiteral(CORVANTA_VERSION));
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  QGuiApplication::setWindowIcon(programIcon());
  // The web engine logs a block about its graphics set-up and command line at
  // info level on every start, and Qt shows info messages unless told not to.
  // QT_LOGGING_RULES still turns it back on when it is wanted.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

}  // namespace corvanta::ui
