#pragma once
// The window's thread seen from a benchmark: its CPU time, a few turns of the
// event loop, and the longest step between two beats of a 1 ms timer (wall
// time, which on a loaded machine includes time the thread merely waited for a
// processor, and the thread's CPU time in that gap).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace corvanta::bench {

inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Lets what the last action queued run.
inline void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The longest step of one run, from start() to stop(), and the longest of all
// runs. A step the benchmark runs itself, outside the event loop (a click, a
// key sent directly), is timed by step() and counted the same way.
class Heartbeat {
 public:
  Heartbeat() {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { mark(); });
  }
  void start() {
    gap = gapCpu = 0;
    beatCpu_ = threadCpuMs();
    beat_.start();
    timer_.start();
  }
  template <typename Act>
  void step(Act&& act) {
    mark();
    act();
    mark();
  }
  void stop() {
    mark();
    timer_.stop();
    worst = std::max(worst, gap);
    worstCpu = std::max(worstCpu, gapCpu);
  }
  // The longest step of all runs as the counters of a benchmark's state.
  template <typename State>
  void report(State& state) const {
    state.counters["longest_ui_step_ms"] = worst;
    state.counters["longest_ui_step_cpu_ms"] = worstCpu;
  }

  double gap = 0, gapCpu = 0;      // this run
  double worst = 0, worstCpu = 0;  // every run so far

 private:
  void mark() {
    gap = std::max(gap, static_cast<double>(beat_.nsecsElapsed()) / 1e6);
    const double cpu = threadCpuMs();
    gapCpu = std::max(gapCpu, cpu - beatCpu_);
    beatCpu_ = cpu;
    beat_.restart();
  }

  QTimer timer_;
  QElapsedTimer beat_;
  double beatCpu_ = 0;
};

}  // namespace corvanta::bench
