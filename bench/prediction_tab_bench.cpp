// The 预测回测 tab following a range change, offscreen, over the real history
// (data/draws.txt): the goal is within one frame (16 ms).
//   - The tab alone, shown at the window's default size: 预测回测 of the
//     whole history worked out, its tables and chart set, and the tab painted.
//   - The whole window when the range box changes between the last 100 and
//     the last 200 draws: the window's own analysis of the range (every tab's
//     tables) and the tab shown, then a paint; on 预测回测 (7) and, to compare,
//     on 冷热 (0).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <filesystem>

#include "analysis/DrawAnalysis.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/analysis/PredictionBacktestTab.h"
#include "ui/base/AppContext.h"

using namespace corvanta;

namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "prediction_tab_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *a;
}

const records::DrawRecordStore& realStore() {
  static const records::DrawRecordStore store = [] {
    const auto plain = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "data/draws.txt");
    return plain ? records::splitRecordText(*plain) : records::DrawRecordStore{};
  }();
  return store;
}

void BM_TabFollowsRangeAndPaints(benchmark::State& state) {
  app();
  const auto draws = analysis::parseDraws(realStore());
  ui::PredictionBacktestTab tab;
  tab.resize(976, 560);
  tab.show();
  QCoreApplication::processEvents();
  const int part = static_cast<int>(state.range(0));  // 0 both, 1 the figures only, 2 the paint only
  for (auto _ : state) {
    if (part != 2) tab.showRange(draws);
    if (part != 1) {
      const QImage painted = tab.grab().toImage();
      benchmark::DoNotOptimize(painted.bits());
    }
  }
  state.counters["draws"] = static_cast<double>(draws.size());
  state.SetLabel(part == 0 ? "figures and paint" : part == 1 ? "figures" : "paint");
}
BENCHMARK(BM_TabFollowsRangeAndPaints)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_WindowRangeChangeOnTheTab(benchmark::State& state) {
  app();
  const auto dir = std::filesystem::temp_directory_path() / ("corvanta-prediction-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    ui::Platform platform;
    platform.programDir = QString::fromStdString(dir.string());
    ui::AppContext ctx(platform);
    ctx.settings.write(ui::AnalysisWindow::kSection, ui::AnalysisWindow::kTabKey, std::to_string(state.range(0)));
    ui::AnalysisWindow window(ctx, realStore());
    window.showAndRaise();
    QCoreApplication::processEvents();
    auto* range = window.findChild<QComboBox*>(QString::fromUtf8("走势分析_期数"));
    int choice = 3;  // the last 100 draws
    for (auto _ : state) {
      choice = choice == 3 ? 4 : 3;
      range->setCurrentIndex(choice);
      const QImage painted = window.grab().toImage();
      benchmark::DoNotOptimize(painted.bits());
    }
  }
  std::filesystem::remove_all(dir);
  state.SetLabel(state.range(0) == 0 ? "tab 冷热" : "tab 预测回测");
}
BENCHMARK(BM_WindowRangeChangeOnTheTab)
    ->Arg(ui::AnalysisWindow::kPredictionBacktestTab)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
