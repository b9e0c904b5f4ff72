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
  std::mt19937 rng(2018);
  std::array<int, 49> balls;
  std::iota(balls.begin(), balls.end(), 1);
  const std::string tail = text::gbk(" 马 金");
  for (int i = 0; s.size() < 10000; ++i) {
    std::shuffle(balls.begin(), balls.end(), rng);
    char line[64];
    const int year = 1993 + i / 150, period = i % 150 + 1;
    std::snprintf(line, sizeof line, "%04d%03d %04d%02d%02d %02d %02d %02d %02d %02d %02d %02d", year, period, year,
                  period % 12 + 1, period % 28 + 1, balls[0], balls[1], balls[2], balls[3], balls[4], balls[5], balls[6]);
    s.push_back(line + tail);
  }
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
