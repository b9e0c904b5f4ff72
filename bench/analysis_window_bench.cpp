// The analysis window on 10,000 draws: built, shown and painted for the first
// time (grab() renders every visible widget, the chart included), offscreen.
// Once on the first tab (冷热) and once on the trend grid as the remembered tab.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <unistd.h>

#include "FairDraws.h"
#include "records/DrawRecords.h"
#include "settings/SettingsFile.h"
#include "text/Gbk.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/AppContext.h"

using namespace corvanta;

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "analysis_window_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *a;
}

records::DrawRecordStore history() {
  records::DrawRecordStore s;
  bench::appendFairDraws(s, 10000, 1993);
  return s;
}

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

}  // namespace
