// The analysis window on 10,000 draws: built, shown and painted for the first
// time (grab() renders every visible widget, the chart included), offscreen.
// Once on the first tab (冷热) and once on the trend grid as the remembered tab.
// Then, at 10,000 and 100,000 draws, the trend grid's copy and CSV text and
// the longest step of the window's thread when the range goes to 全部.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>

#include "FairDraws.h"
#include "analysis/AnalysisTables.h"
#include "analysis/Backtest.h"
#include "analysis/DrawAnalysis.h"
#include "records/DrawRecords.h"
#include "settings/SettingsFile.h"
#include "text/Gbk.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/base/AppContext.h"
#include "ui/platform/Gbk.h"

using namespace corvanta;

namespace {

// Times every event the window's thread handles (the outermost delivery
// only: an event handled inside another counts as part of it) and keeps the
// longest since the last reset: the longest time the window does not answer.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_++ > 0) {
      const bool r = QApplication::notify(receiver, event);
      --depth_;
      return r;
    }
    QElapsedTimer t;
    t.start();
    const bool r = QApplication::notify(receiver, event);
    longest_ = std::max(longest_, t.nsecsElapsed() / 1e6);
    --depth_;
    return r;
  }
  double longest() const { return longest_; }
  void resetLongest() { longest_ = 0; }

 private:
  int depth_ = 0;
  double longest_ = 0;
};

TimedApplication& app() {
  static int argc = 1;
  static char name[] = "analysis_window_bench";
  static char* argv[] = {name, nullptr};
  static TimedApplication* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new TimedApplication(argc, argv);
  }();
  return *a;
}

records::DrawRecordStore history(std::size_t draws = 10000) {
  records::DrawRecordStore s;
  bench::appendFairDraws(s, draws, 1993);
  return s;
}

struct TempDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("corvanta-window-bench-" + std::to_string(::getpid()));
  TempDir() { std::filesystem::create_directories(path); }
  ~TempDir() { std::filesystem::remove_all(path); }
};

void BM_OpenAndFirstPaint(benchmark::State& state) {
  app();
  const auto dir = std::filesystem::temp_directory_path() / ("corvanta-window-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ui::Platform platform;
  platform.programDir = QString::fromStdString(dir.string());
  ui::AppContext ctx(platform);
  ctx.settings.write(ui::AnalysisWindow::kSection, ui::AnalysisWindow::kTabKey, std::to_string(state.range(0)));
  const records::DrawRecordStore store = history();
  for (auto _ : state) {
    auto* window = new ui::AnalysisWindow(ctx, store);
    window->showAndRaise();
    const QImage first = window->grab().toImage();
    benchmark::DoNotOptimize(first.bits());
    state.PauseTiming();
    delete window;
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) == 0 ? "tab 冷热" : "tab 走势图");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenAndFirstPaint)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The trend grid's text for 复制表格 (as it lands on the clipboard) and for
// 保存CSV, over all draws of a history of range(0) draws, with all seven
// numbers: range(1) 0 is the text built table-first (a string per cell,
// then joined), 1 the one-pass form the window uses.
void BM_TrendText(benchmark::State& state) {
  const records::DrawRecordStore store = history(static_cast<std::size_t>(state.range(0)));
  const auto a = analysis::analyse(analysis::parseDraws(store), analysis::Scope::AllSeven);
  const bool onePass = state.range(1) == 1;
  const std::string title = text::gbk("走势图：全部");
  for (auto _ : state) {
    QString copied;
    std::string csv;
    if (onePass) {
      copied = QString::fromStdString(analysis::trendTabTextUtf8(a, "\n"));
      csv = analysis::trendCsvText(a, title);
    } else {
      const auto table = analysis::buildTable(a, analysis::TableId::Trend);
      copied = ui::fromGbkText(analysis::tabText(table));
      csv = analysis::csvText(table, title);
    }
    benchmark::DoNotOptimize(copied.data());
    benchmark::DoNotOptimize(csv.data());
  }
  state.SetLabel(onePass ? "one pass" : "table first");
}
BENCHMARK(BM_TrendText)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The longest time the window's thread is held while the range box goes to
// 全部 on a history of range(0) draws with the trend grid shown: the change
// itself (in use, a click's event), then every event handled (painting
// included) until the new analysis is on screen. Reported as the counter
// longest_ms (the worst of the iterations); the benchmark's time is the whole change.
void BM_RangeAllLongestStep(benchmark::State& state) {
  app();
  TempDir dir;
  ui::Platform platform;
  platform.programDir = QString::fromStdString(dir.path.string());
  ui::AppContext ctx(platform);
  ctx.settings.write(ui::AnalysisWindow::kSection, ui::AnalysisWindow::kTabKey, "2");
  const auto draws = static_cast<std::size_t>(state.range(0));
  const records::DrawRecordStore store = history(draws);
  double longest = 0, opening = 0;
  TimedApplication& timed = app();
  for (auto _ : state) {
    state.PauseTiming();
    auto* window = new ui::AnalysisWindow(ctx, store);
    QElapsedTimer open;
    open.start();
    window->showAndRaise();  // reads the whole history, then analyses the last 100 draws
    opening = std::max(opening, open.nsecsElapsed() / 1e6);
    while (window->analysis().drawCount() != 100) QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    auto* range = window->findChild<QComboBox*>(QString::fromUtf8("走势分析_期数"));
    state.ResumeTiming();
    QElapsedTimer step;
    step.start();
    range->setCurrentIndex(range->count() - 1);
    double worst = step.nsecsElapsed() / 1e6;
    timed.resetLongest();
    // Until the whole history is analysed and painted.
    int after = 0;
    while (after < 3) {
      QCoreApplication::processEvents();
      if (window->analysis().drawCount() == draws) ++after;
    }
    longest = std::max({longest, worst, timed.longest()});
    state.PauseTiming();
    delete window;
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["longest_ms"] = longest;
  state.counters["show_ms"] = opening;
}
BENCHMARK(BM_RangeAllLongestStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 杀码回测 following a board change: the window on that tab over all
// range(0) draws, the board's choice switched between two boards (as the
// main window passes it on), then the tab painted. What a board change costs
// the window's thread before the new figures are on screen.
void BM_BoardChangeToPaint(benchmark::State& state) {
  app();
  TempDir dir;
  ui::Platform platform;
  platform.programDir = QString::fromStdString(dir.path.string());
  ui::AppContext ctx(platform);
  ctx.settings.write(ui::AnalysisWindow::kSection, ui::AnalysisWindow::kTabKey,
                     std::to_string(ui::AnalysisWindow::kBacktestTab));
  const auto draws = static_cast<std::size_t>(state.range(0));
  const records::DrawRecordStore store = history(draws);
  auto* window = new ui::AnalysisWindow(ctx, store);
  window->showAndRaise();
  auto* range = window->findChild<QComboBox*>(QString::fromUtf8("走势分析_期数"));
  range->setCurrentIndex(range->count() - 1);
  while (window->analysis().drawCount() != draws) QCoreApplication::processEvents();
  std::array<analysis::BoardChoice, 2> boards;
  std::string unknown;
  analysis::boardChoiceOf({text::gbk("红波")}, nullptr, boards[0], unknown);
  analysis::boardChoiceOf({text::gbk("红波"), text::gbk("1尾"), text::gbk("家畜")}, nullptr, boards[1], unknown);
  std::size_t turn = 0;
  for (auto _ : state) {
    window->setBoardChoice(boards[turn++ % 2]);
    const QImage painted = window->grab().toImage();
    benchmark::DoNotOptimize(painted.bits());
  }
  delete window;
  QCoreApplication::processEvents();
}
BENCHMARK(BM_BoardChangeToPaint)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
