// A start of the real main window, from show() until the home page's web view
// has been made and asked to load, on a real display (run it under xvfb-run).
// Each start runs in a process of its own (the web engine starts once per
// process); starts in the program's present order, in the order the program
// had before (home view made inside startUp, right after show), and in the
// present order without the application attribute that keeps widgets from
// being made native around a secondary window (as the program was before it
// had it) take turns, so all are measured side by side on the same loaded
// machine.
//
// Reported per start: the time from show() to the end of the window's first
// paint; how many native windows the main window got (1 when it is never made
// again); the time until the window is painted on its last native window (what
// the user sees as the window being there); the longest step of the window's
// thread (the outermost event delivery, so the start-up timer counts whole)
// and what it was, with the CPU time the thread spent in it (the rest is
// waiting: for the web engine's helper process, or for a processor); every
// step over 50 ms, steps handled inside another included (event types:
// 43 a queued call, 1 a timer, 12 a paint, 77 an update request, 206 an
// expose); and the time until the home view exists.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_bench [starts per order]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "helpers/FakePlatform.h"
#include "ui/app/Startup.h"
#include "ui/board/BoardPage.h"
#include "ui/web/Browser.h"

using namespace corvanta;

namespace {

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
  double firstPaint = -1, finalPaint = -1, longest = 0, longestCpu = 0, homeView = -1, startUp = 0, startUpCpu = 0;
  int nativeWindows = 0;
  std::string longestWhat;
  // Every step over 50 ms: when it began (ms after show), its wall and CPU
  // time and what it was, as one token.
  std::string longSteps;
};

class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  QWidget* window = nullptr;
  QElapsedTimer clock;
  Figures f;
  WId lastId = 0;

  bool notify(QObject* receiver, QEvent* event) override {
    if (receiver == window && window) {
      if (event->type() == QEvent::WinIdChange) {
        const bool r = QApplication::notify(receiver, event);
        note();
        return r;
      }
    }
    if (depth_++ > 0) {
      // A step handled inside another (startUp() lets pending events run):
      // listed too when long, marked with '>' per level.
      QElapsedTimer t;
      t.start();
      const int type = event->type();
      const bool r = QApplication::notify(receiver, event);
      const double ms = t.nsecsElapsed() / 1e6;
      if (clock.isValid() && ms > 50) {
        char step[160];
        std::snprintf(step, sizeof step, "%s%s%.0f:%.0fms:%s/%d", f.longSteps.empty() ? "" : ",",
                      std::string(static_cast<std::size_t>(depth_ - 1), '>').c_str(), clock.nsecsElapsed() / 1e6 - ms,
                      ms, receiver->metaObject()->className(), type);
        f.longSteps += step;
      }
      --depth_;
      afterPaint(receiver, event);
      return r;
    }
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpuMs();
    const std::string what = std::string(receiver->metaObject()->className()) + "/" + std::to_string(event->type());
    const bool r = QApplication::notify(receiver, event);
    const double ms = t.nsecsElapsed() / 1e6;
    const double cpuMs = threadCpuMs() - cpu;
    --depth_;
    afterPaint(receiver, event);
    if (clock.isValid() && ms > f.longest) {
      f.longest = ms;
      f.longestCpu = cpuMs;
      f.longestWhat = what;
    }
    if (clock.isValid() && ms > 50) {
      char step[160];
      std::snprintf(step, sizeof step, "%s%.0f:%.0fms(cpu%.0f):%s", f.longSteps.empty() ? "" : ",",
                    clock.nsecsElapsed() / 1e6 - ms, ms, cpuMs, what.c_str());
      f.longSteps += step;
    }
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
  void afterPaint(QObject* receiver, QEvent* event) {
    if (receiver != window || event->type() != QEvent::Paint || !clock.isValid()) return;
    note();
    const double now = clock.nsecsElapsed() / 1e6;
    if (f.firstPaint < 0) f.firstPaint = now;
    if (f.finalPaint < 0) f.finalPaint = now;
  }
  int depth_ = 0;
};

enum class Variant { OldOrder, Present, NativeSiblings };

int runOneStart(int argc, char** argv, Variant variant) {
  const bool oldOrder = variant == Variant::OldOrder;
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  ui::setUpApplicationAttributes();
  if (variant == Variant::NativeSiblings) QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, false);
  TimedApplication app(argc, argv);
  testing::FakeWorld world;  // turns the engine off; the window below gets it back
  // The old order had no OpenGL child before show: the window is built with
  // the engine off (no such child), then the engine is turned on.
  ui::Browser::setEngineEnabled(!oldOrder);
  auto window = world.makeWindow();
  ui::Browser::setEngineEnabled(true);
  app.window = window.get();
  ui::Browser* home = window->boardPage()->homeBrowser();

  app.clock.start();
  window->show();
  QTimer::singleShot(0, window.get(), [&] {
    QElapsedTimer t;
    t.start();
    const double cpu = threadCpuMs();
    window->startUp();
    // The old start-up made the home view and loaded it inside startUp.
    if (oldOrder) home->navigate(home->currentUrl());
    app.f.startUp = t.nsecsElapsed() / 1e6;
    app.f.startUpCpu = threadCpuMs() - cpu;
  });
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
  std::printf("%.1f %d %.1f %.1f %.1f %.1f %.1f %s %.1f %s\n", f.firstPaint, f.nativeWindows, f.finalPaint, f.longest,
              f.homeView, f.startUp, f.startUpCpu, f.longestWhat.c_str(), f.longestCpu, f.longSteps.empty() ? "-" : f.longSteps.c_str());
  std::fflush(stdout);
  window.reset();
  std::_Exit(0);  // the engine's shutdown is not part of the figures
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const char* variants[3] = {"old", "new", "siblings"};
  if (argc >= 3 && std::strcmp(argv[1], "--one") == 0)
    for (int v = 0; v < 3; ++v)
      if (std::strcmp(argv[2], variants[v]) == 0) return runOneStart(argc, argv, static_cast<Variant>(v));
  const int starts = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 4;
  struct Row { std::vector<double> first, windows, final, longest, view, startUp, startUpCpu, cpu; };
  Row rows[3];
  const char* names[3] = {"old order (view made in startUp)", "present order", "present, native siblings made"};
  std::printf("start  order  first-paint-ms  native-windows  painted-on-last-window-ms  longest-step-ms (its CPU ms)  home-view-ms  startUp-ms (CPU ms)  longest-step\n");
  for (int i = 0; i < starts; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int which = (k + i) % 3;
      const std::string cmd = std::string(argv[0]) + " --one " + variants[which] + " 2>/dev/null";
      FILE* p = ::popen(cmd.c_str(), "r");
      if (!p) return 1;
      char line[512] = {};
      const bool got = std::fgets(line, sizeof line, p) != nullptr;
      ::pclose(p);
      if (!got) {
        std::printf("%d  %s  (no figures: is there a display?)\n", i + 1, variants[which]);
        continue;
      }
      double a = 0, c = 0, d = 0, e = 0, g = 0, u = 0, h = 0;
      int b = 0;
      char what[256] = {}, steps[1024] = {};
      std::sscanf(line, "%lf %d %lf %lf %lf %lf %lf %255s %lf %1023s", &a, &b, &c, &d, &e, &g, &u, what, &h, steps);
      std::printf("%d  %s  %.0f  %d  %.0f  %.0f (cpu %.0f)  %.0f  %.0f (cpu %.0f)  %s\n     steps over 50 ms (start:wall(cpu):what): %s\n",
                  i + 1, variants[which], a, b, c, d, h, e, g, u, what, steps);
      Row& r = rows[which];
      r.first.push_back(a);
      r.windows.push_back(b);
      r.final.push_back(c);
      r.longest.push_back(d);
      r.view.push_back(e);
      r.startUp.push_back(g);
      r.startUpCpu.push_back(u);
      r.cpu.push_back(h);
    }
  }
  std::printf("\nmedians over %d starts each:\n", starts);
  for (int k = 0; k < 3; ++k)
    std::printf("  %-34s first paint %4.0f ms, native windows %.0f, painted on last window %4.0f ms, "
                "longest step %4.0f ms (cpu %3.0f ms), home view at %4.0f ms, startUp() %4.0f ms (cpu %3.0f ms)\n",
                names[k], median(rows[k].first), median(rows[k].windows), median(rows[k].final),
                median(rows[k].longest), median(rows[k].cpu), median(rows[k].view), median(rows[k].startUp),
                median(rows[k].startUpCpu));
  return 0;
}
