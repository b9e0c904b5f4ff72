#include "ui/app/Startup.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <cstdio>
#include <cstring>
#include <string_view>

static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace corvanta::ui {

namespace {

// Qt's own options, accepted as QApplication reads them (with one dash or
// two). Those in the first list take a value, as the next argument or after
// '='; everything after --webEngineArgs is the web engine's.
constexpr const char* kQtOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "qwindowicon",
                                               "qwindowtitle",
                                               "session",
                                               "display",
                                               "geometry",
                                               "title",
                                               "name",
                                               "style",
                                               "stylesheet",
                                               "qmljsdebugger",
                                               "font",
                                               "fn",
                                               "background",
                                               "bg",
                                               "foreground",
                                               "fg",
                                               "button",
                                               "btn",
                                               "visual",
                                               "ncols",
                                               "cmap",
                                               "im",
                                               "inputstyle",
                                               "graphicssystem"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

enum class Known { No, Flag, WithValue, WithValueAttached };

Known qtOption(const char* arg) {
  if (arg[0] != '-') return Known::No;
  std::string_view name(arg + (arg[1] == '-' ? 2 : 1));
  const auto equals = name.find('=');
  const bool attached = equals != std::string_view::npos;
  if (attached) name = name.substr(0, equals);
  for (const char* o : kQtOptionsWithValue)
    if (name == o) return attached ? Known::WithValueAttached : Known::WithValue;
  if (!attached)
    for (const char* o : kQtFlags)
      if (name == o) return Known::Flag;
  return Known::No;
}

}  // namespace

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
          "  -V, --version  show the version and exit\n"
          "\n"
          "Qt's own options are accepted too, for example -platform xcb, -platform wayland,\n"
          "-display :1, -style fusion, -reverse.\n");
      return 0;
    }
    if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) {
      std::printf("corvanta %s\n", CORVANTA_VERSION);
      return 0;
    }
  }
  // Anything else must be Qt's; checked before any display is opened, so a
  // mistyped option is told in the shell instead of ending in the display's
  // absence.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--webEngineArgs") == 0 || std::strcmp(a, "-webEngineArgs") == 0) break;
    switch (qtOption(a)) {
      case Known::WithValue:
        if (i + 1 >= argc) {
          std::fprintf(stderr, "corvanta: option '%s' needs a value\nTry 'corvanta --help' for more information.\n", a);
          return 2;
        }
        ++i;
        break;
      case Known::Flag:
      case Known::WithValueAttached: break;
      case Known::No:
        if (a[0] == '-') {
          std::fprintf(stderr, "corvanta: unknown option '%s'\nTry 'corvanta --help' for more information.\n", a);
          return 2;
        }
        break;
    }
  }
  return std::nullopt;
}

void setUpApplicationAttributes() {
  // The web views share one OpenGL context with the window.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The main window composes its content through OpenGL (the web views, and
  // the idle OpenGL child that has it so from the first show). A widget made
  // native inside it becomes a plain window of its own that this composition
  // cannot draw into: it keeps stale pixels, and OpenGL complains of a
  // "non-opengl surface" at every paint. Asking any widget for its native
  // window (a secondary window's winId(), for its stacking) would, by
  // default, make its siblings and their parents native too: all of a page's
  // controls, when the secondary window is a child of that page. With this,
  // only the widget asked for is native, and a secondary window is a window
  // of its own, never a piece of the main one.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

void prepareForTheWindow() {
  // Shaping Chinese text once, in the window's font at the sizes it uses most,
  // finds the fallback fonts that have its glyphs.
  const QString sample = QString::fromUtf8("挑码统计器分析预测开奖直播备忘录记录号码属性软件设置帮助杀合尾");
  QFont font = QGuiApplication::font();
  QFontMetrics(font).horizontalAdvance(sample);
  font.setPixelSize(12);
  QFontMetrics(font).horizontalAdvance(sample);
  openGLAvailable();
}

bool openGLAvailable() {
  static const bool available = QOpenGLContext().create();
  return available;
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
