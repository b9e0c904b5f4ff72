// A start of the real main window, from the moment it is made until its home
// page's web view has been made and asked to load, on a real display (run it
// under xvfb-run) or offscreen. Each start runs in a process of its own (the
// web engine starts once per process), with a settings file that chooses one
// of the four looks (标准, 蓝色, 绿色, 银色) and a memo to load, as a user's
// start has. Given another build of this benchmark (--before PATH), its starts
// and this build's take turns, so both are measured side by side on the same
// loaded machine.
//
// A step of the window's thread is one outermost event delivery (a timer, a
// queued call, a paint, an expose, ...); making the window, before the event
// loop runs, counts as one step too. Reported per start: the time to the end
// of the window's first paint and of its first expose (its pixels on the
// screen); how many native windows the main window got (1 when it is never
// made again); the window's making and startUp() with their CPU time; the step
// that took the most CPU time of the window's thread, leaving out the web
// engine's own start (one call, most of it waiting for its helper processes),
// which is listed apart; every step over 50 ms of wall or CPU time (event
// types: 43 a queued call, 1 a timer, 12 a paint, 77 an update request, 206
// an expose); and when the home view exists.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_bench [starts] [--before OLD/startup_bench]
//   QT_QPA_PLATFORM=offscreen build/bench/startup_bench ...
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "UiSteps.h"
#include "helpers/FakePlatform.h"
#include "settings/Options.h"
#include "text/Gbk.h"
#include "ui/app/Startup.h"
#include "ui/board/BoardPage.h"
#include "ui/web/Browser.h"

using namespace corvanta;

// Declared again for a build of the program before it had this step (see
// prepare() below, which calls it only where the program has it).
namespace corvanta::ui {
void prepareForTheWindow();
}

namespace {

using bench::threadCpuMs;

struct Figures {
  double made = 0, madeCpu = 0, firstPaint = -1, firstExpose = -1, finalPaint = -1, homeView = -1;
  double startUp = 0, startUpCpu = 0, mostCpu = 0, mostCpuWall = 0, engine = 0, engineCpu = 0;
  int nativeWindows = 0;
  std::string mostCpuWhat = "-";
  // Every step over 50 ms: when it began (ms after the window began to be
  // made), its wall and CPU time and what it was, as one token.
  std::string longSteps;
};

class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  QWidget* window = nullptr;
  ui::Browser* home = nullptr;
  // Started by startUp(): the step in which it starts is startUp()'s.
  QTimer* boardTimer = nullptr;
  QElapsedTimer clock;
  Figures f;
  WId lastId = 0;

  // A step of the window's thread that is not an event (making the window).
  void step(const char* what, double startMs, double ms, double cpuMs) { record(what, startMs, ms, cpuMs, false); }

  bool notify(QObject* receiver, QEvent* event) override {
    if (receiver == window && window && event->type() == QEvent::WinIdChange) {
      const bool r = QApplication::notify(receiver, event);
      note();
      return r;
    }
    if (depth_++ > 0) {
      const bool r = QApplication::notify(receiver, event);
      --depth_;
      after(receiver, event);
      return r;
    }
    const double start = clock.nsecsElapsed() / 1e6;
    const double cpu = threadCpuMs();
    std::string what = std::string(receiver->metaObject()->className()) + "/" + std::to_string(event->type());
    if (!receiver->objectName().isEmpty()) what += "(" + receiver->objectName().toStdString() + ")";
    // The web engine's start is the home browser's idle timer firing while
    // the engine is not yet running; its view is made in a later step.
    const bool engineStep = home && receiver == home->idleTimer() && event->type() == QEvent::Timer && !engineUp_;
    const bool startUpStep = boardTimer && !boardTimer->isActive();
    const bool r = QApplication::notify(receiver, event);
    const double ms = clock.nsecsElapsed() / 1e6 - start;
    const double cpuMs = threadCpuMs() - cpu;
    --depth_;
    if (startUpStep && boardTimer->isActive()) {
      f.startUp = ms;
      f.startUpCpu = cpuMs;
    }
    after(receiver, event);
    // Without input during the wait the first such step starts the engine.
    if (engineStep && !home->view()) {
      engineUp_ = true;
      f.engine = ms;
      f.engineCpu = cpuMs;
    }
    record(what.c_str(), start, ms, cpuMs, engineStep && engineUp_);
    return r;
  }

  void note() {
    const WId id = window->internalWinId();
    if (id != 0 && id != lastId) {
      ++f.nativeWindows;
      lastId = id;
      f.finalPaint = -1;
    }
  }

 private:
  void record(const char* what, double start, double ms, double cpuMs, bool engine) {
    if (!clock.isValid()) return;
    if (!engine && cpuMs > f.mostCpu) {
      f.mostCpu = cpuMs;
      f.mostCpuWall = ms;
      f.mostCpuWhat = what;
    }
    if (ms > 50 || cpuMs > 50) {
      char s[200];
      std::snprintf(s, sizeof s, "%s%.0f:%.0fms(cpu%.0f):%s%s", f.longSteps.empty() ? "" : ",", start, ms, cpuMs,
                    engine ? "engine-start:" : "", what);
      f.longSteps += s;
    }
  }
  void after(QObject* receiver, QEvent* event) {
    if (!window || !clock.isValid()) return;
    const double now = clock.nsecsElapsed() / 1e6;
    if (receiver == window && event->type() == QEvent::Paint) {
      note();
      if (f.firstPaint < 0) f.firstPaint = now;
      if (f.finalPaint < 0) f.finalPaint = now;
    }
    if (event->type() == QEvent::Expose && receiver == window->windowHandle() && f.firstExpose < 0 && f.firstPaint >= 0)
      f.firstExpose = now;
  }
  int depth_ = 0;
  bool engineUp_ = false;
};

// Starts the window as the program's main() does: through launch() where the
// window has it, else (the program before it) shown at once and started up on
// the next turn of the event loop.
template <typename Window>
void launch(Window& window) {
  if constexpr (requires { window.launch(); }) {
    window.launch();
  } else {
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.startUp(); });
  }
}

// As main() prepares for the window, where the program has that step.
template <typename Window>
bool prepare(Window*) {
  if constexpr (requires(Window & w) { w.launch(); }) {
    ui::prepareForTheWindow();
    return true;
  }
  return false;
}

int runOneStart(int argc, char** argv, int style) {
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  ui::setUpApplicationAttributes();
  TimedApplication app(argc, argv);
  ui::setUpDesktopApplication();
  testing::FakeWorld world;  // turns the engine off; turned on again below
  ui::Browser::setEngineEnabled(true);
  // A user's settings file with the chosen look, and a memo of a few pages.
  const settings::SettingsFile ini(world.dir.path() / "Corvanta.ini");
  settings::writeDefaults(ini);
  ini.write("软件设置参数", "风格", text::gbk(settings::styles()[static_cast<std::size_t>(style)].value));
  {
    QFile memo(QString::fromStdString((world.dir.path() / "备忘录.txt").string()));
    if (memo.open(QIODevice::WriteOnly))
      for (int i = 0; i < 400; ++i)
        memo.write(QByteArray::fromStdString(text::gbk("2018年2月16日 第018期 特码 05 鼠 红波\r\n")));
  }
  app.clock.start();
  // The program makes the window on a turn after the one that prepares for it.
  const double prepareCpu = threadCpuMs();
  if (prepare(static_cast<ui::MainWindow*>(nullptr)))
    app.step("preparing-for-the-window", 0, app.clock.nsecsElapsed() / 1e6, threadCpuMs() - prepareCpu);
  const double madeStart = app.clock.nsecsElapsed() / 1e6;
  const double cpu0 = threadCpuMs();
  auto window = world.makeWindow();
  app.f.made = app.clock.nsecsElapsed() / 1e6;
  app.f.madeCpu = threadCpuMs() - cpu0;
  app.step("making-the-window", madeStart, app.f.made - madeStart, app.f.madeCpu);
  app.window = window.get();
  ui::Browser* home = window->boardPage()->homeBrowser();
  app.home = home;

  app.boardTimer = window->findChild<QTimer*>(QStringLiteral("A时钟1"));
  launch(*window);
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    if (app.f.homeView < 0 && home->view()) app.f.homeView = app.clock.nsecsElapsed() / 1e6;
    // Some time after the home view exists, so a late re-creation is seen too.
    if (app.f.homeView >= 0 && app.clock.nsecsElapsed() / 1e6 > app.f.homeView + 1500) app.quit();
    if (app.clock.nsecsElapsed() / 1e6 > 20000) app.quit();
  });
  poll.start();
  app.exec();
  app.window = nullptr;
  const Figures& f = app.f;
  std::printf("%.1f %.1f %.1f %.1f %d %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %s %s\n", f.made, f.madeCpu, f.firstPaint,
              f.firstExpose, f.nativeWindows, f.finalPaint, f.startUp, f.startUpCpu, f.mostCpu, f.mostCpuWall, f.engine,
              f.engineCpu, f.homeView, f.mostCpuWhat.c_str(), f.longSteps.empty() ? "-" : f.longSteps.c_str());
  std::fflush(stdout);
  window.reset();
  std::_Exit(0);  // the engine's shutdown is not part of the figures
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

const char* const kLooks[4] = {"standard", "blue", "green", "silver"};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--one") == 0) return runOneStart(argc, argv, std::atoi(argv[2]) & 3);
  int starts = 3;
  std::string before;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc) before = argv[++i];
    else starts = std::max(1, std::atoi(argv[i]));
  }
  const std::vector<std::string> builds =
      before.empty() ? std::vector<std::string>{argv[0]} : std::vector<std::string>{before, argv[0]};
  const char* buildNames[2] = {before.empty() ? "this" : "before", "after"};
  double load[3] = {};
  if (FILE* l = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(l, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
    std::fclose(l);
  }
  std::printf("platform %s, load average %.2f %.2f %.2f at the start\n",
              qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM").constData() : "(default)",
              load[0], load[1], load[2]);
  struct Row {
    std::vector<double> made, madeCpu, first, expose, windows, final, startUp, startUpCpu, most, engine, engineCpu,
        view;
  };
  std::vector<Row> rows(builds.size() * 4);
  for (int i = 0; i < starts; ++i) {
    for (int look = 0; look < 4; ++look) {
      for (std::size_t k = 0; k < builds.size(); ++k) {
        const std::size_t b = (k + static_cast<std::size_t>(i + look)) % builds.size();
        const std::string cmd = builds[b] + " --one " + std::to_string(look) + " 2>/dev/null";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return 1;
        char line[2048] = {};
        const bool got = std::fgets(line, sizeof line, p) != nullptr;
        ::pclose(p);
        if (!got) {
          std::printf("%d %s %s (no figures: is there a display?)\n", i + 1, buildNames[b], kLooks[look]);
          continue;
        }
        double v[13] = {};
        int windows = 0;
        char what[256] = {}, steps[1536] = {};
        std::sscanf(line, "%lf %lf %lf %lf %d %lf %lf %lf %lf %lf %lf %lf %lf %255s %1535s", &v[0], &v[1], &v[2], &v[3],
                    &windows, &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], what, steps);
        std::printf(
            "%d %-6s %-8s made %.0f (cpu %.0f), first paint %.0f, first expose %.0f, native windows %d, "
            "painted on last %.0f, startUp %.0f (cpu %.0f), most CPU in a step %.0f (wall %.0f) %s, "
            "engine start %.0f (cpu %.0f), home view %.0f\n   steps over 50 ms (start:wall(cpu):what): %s\n",
            i + 1, buildNames[b], kLooks[look], v[0], v[1], v[2], v[3], windows, v[5], v[6], v[7], v[8], v[9], what,
            v[10], v[11], v[12], steps);
        std::fflush(stdout);
        Row& r = rows[b * 4 + static_cast<std::size_t>(look)];
        r.made.push_back(v[0]);
        r.madeCpu.push_back(v[1]);
        r.first.push_back(v[2]);
        r.expose.push_back(v[3]);
        r.windows.push_back(windows);
        r.final.push_back(v[5]);
        r.startUp.push_back(v[6]);
        r.startUpCpu.push_back(v[7]);
        r.most.push_back(v[8]);
        r.engine.push_back(v[10]);
        r.engineCpu.push_back(v[11]);
        r.view.push_back(v[12]);
      }
    }
  }
  std::printf(
      "\nmedians of %d starts (worst in brackets), ms from the start of making the window:\n"
      "| build | look | window made (CPU) | first paint | first expose | native windows | startUp() (CPU) "
      "| most CPU in one step, worst | engine start (CPU) | home view made |\n|---|---|---|---|---|---|---|---|---|---|\n",
      starts);
  for (std::size_t b = 0; b < builds.size(); ++b)
    for (int look = 0; look < 4; ++look) {
      const Row& r = rows[b * 4 + static_cast<std::size_t>(look)];
      std::printf("| %s | %s | %.0f (%.0f) | %.0f | %.0f | %.0f | %.0f (%.0f) | %.0f (%.0f) | %.0f (%.0f) | %.0f |\n",
                  buildNames[b], kLooks[look], median(r.made), median(r.madeCpu), median(r.first), median(r.expose),
                  median(r.windows), median(r.startUp), median(r.startUpCpu), median(r.most), worst(r.most),
                  median(r.engine), median(r.engineCpu), median(r.view));
    }
  return 0;
}
