// The records page (开奖记录) opened for the first time over a long history,
// with the detail columns on: the navigation button is clicked and the clock
// runs until the grid has painted its rows. Reported: the wall time from the
// click to the painted grid (open_ms), and the longest single step of the
// window's thread meanwhile (longest_ms, worst of 5 longest_worst_ms): a 1 ms
// heartbeat timer measures how long the thread was away, wall time, so on a
// loaded machine it includes time the thread merely waited for a processor;
// own_longest_ms is the longest step less that wait (the kernel's run-queue
// wait of the thread, from /proc/thread-self/schedstat).
//
// Three ways of opening, taking turns within each iteration (medians of 5 are
// reported as counters: full_*, sync_* and worker_*):
//   full    every row's cells written out when the page opens, as the grid
//           did before it made cells on reading (each row made with recordRow
//           and appended to the grid, in the one click), then the same
//           column, font and scroll steps as the page;
//   sync    the page's own steps with the record file read in the click, as
//           the page did before the read moved to a worker: the click waits
//           for the read (finishReadingRecords) and fills the grid;
//   worker  the page as it is: the click starts the read on a worker thread
//           and returns; the grid is filled when the read is in.
// The load average (1 minute) at the start and end of each size is reported
// too (load_start, load_end): the machine is shared.
//
// With CORVANTA_SCREENSHOTS naming a folder, the window after the first
// worker opening at 100,000 draws is saved there as records-100k.png.
//
//   build/bench/records_page_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "FairDraws.h"
#include "helpers/FakePlatform.h"
#include "model/NumberModel.h"
#include "records/DrawRecords.h"
#include "records/RecordGrid.h"
#include "settings/Options.h"
#include "text/Files.h"
#include "ui/app/NavButton.h"
#include "ui/records/RecordGridView.h"
#include "ui/records/RecordsPage.h"

using namespace corvanta;

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Fair draws, each line ending in the 特肖 and 五行 of its special number in
// the draw's year (the same two GBK characters a line as any other pair).
const std::string& recordFileBytes(std::size_t draws) {
  static std::size_t made = 0;
  static std::string bytes;
  if (made != draws) {
    records::DrawRecordStore fair;
    bench::appendFairDraws(fair, draws, 1900);
    std::vector<std::string> lines;
    lines.reserve(draws);
    for (const auto line : fair) {
      const int special = records::numberValue(records::specialNumber(line));
      const int year = records::numberValue(records::dateYear(line));
      lines.push_back(std::string(line.substr(0, 38)) +
                      model::animalName(model::zodiacOfNumberInLunarYear(special, year)) + " " +
                      model::elementName(model::elementOfNumberInLunarYear(special, year)));
    }
    bytes = records::rc4(records::defaultPassPhrase(), text::joinLines(lines) + "\r\n");
    made = draws;
  }
  return bytes;
}

// The former opening: the page's steps with every row written out in full.
void openWithRowsInFull(ui::RecordsPage* page, ui::AppContext& ctx) {
  auto loaded = records::readDrawRecordFile(std::filesystem::path(ctx.platform.programDir.toStdString()) /
                                                records::kRecordFileName,
                                            records::passPhrase(ctx.settings));
  auto* grid = page->recordsGrid();
  std::vector<records::GridRow> rows;
  rows.reserve(loaded.store.size());
  for (std::size_t i = 0; i < loaded.store.size(); ++i)
    rows.push_back(records::recordRow(loaded.store[i], static_cast<int>(i + 1), true, true));
  grid->records()->appendRows(std::move(rows));
  grid->setUpColumns();
  const auto font = settings::readRecordFont(ctx.settings);
  for (auto* g : {page->recordsGrid(), page->queryGrid()}) {
    g->records()->setFontColour(static_cast<int>(font.colour));
    g->records()->setFontSize(font.size);
    g->records()->setCentred(true);
    g->showLastRow();
  }
}

struct Figures {
  double open = 0, longest = 0;
  // The longest step less the time the thread stood ready but waited for a
  // processor (the kernel's run-queue wait of the thread): what the step
  // costs on an idle machine, the wait for the worker's read included.
  double ownLongest = 0;
};

// The time this thread has waited on a run queue, in ms (0 where the kernel
// does not tell).
double runQueueWaitMs() {
  std::ifstream in("/proc/thread-self/schedstat");
  double running = 0, waiting = 0;
  in >> running >> waiting;
  return waiting / 1e6;
}

enum class Way { Full, Sync, Worker };

// The 1-minute load average, or -1 where it cannot be read.
double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

// One first opening of the page over `draws` draws, one way.
Figures openOnce(std::size_t draws, Way way) {
  testing::FakeWorld world;
  text::writeFileAtomically(world.dir.path() / records::kRecordFileName, recordFileBytes(draws));
  auto window = world.makeWindow();
  // The detail option on, as start-up and the settings page set it.
  window->context().settings.writeBool("开奖记录参数", "开奖记录显示详细项目", true);
  auto options = window->context().options.now();
  options.detailColumns = true;
  window->context().options.set(options);
  window->recordsPage()->setDetailColumns(true);
  window->show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::RecordsPage* page = window->recordsPage();
  PaintCounter painted;
  page->recordsGrid()->viewport()->installEventFilter(&painted);

  QElapsedTimer beat;
  double gap = 0, ownGap = 0, queuedAtBeat = 0;
  auto measureStep = [&] {
    const double step = static_cast<double>(beat.nsecsElapsed()) / 1e6, queued = runQueueWaitMs();
    gap = std::max(gap, step);
    ownGap = std::max(ownGap, step - (queued - queuedAtBeat));
    queuedAtBeat = queued;
  };
  QTimer heartbeat;
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    measureStep();
    beat.restart();
  });
  QElapsedTimer clock;
  clock.start();
  queuedAtBeat = runQueueWaitMs();
  beat.start();
  heartbeat.start();
  switch (way) {
    case Way::Full:
      // The navigation's own steps, then the former fill, in the one click.
      for (int k = 1; k <= 9; ++k) window->navButton(k)->setSelected(k == 6);
      window->pageTabs()->setCurrentIndex(5);
      openWithRowsInFull(page, window->context());
      break;
    case Way::Sync:
      window->navButton(6)->click();
      page->finishReadingRecords();
      break;
    case Way::Worker: window->navButton(6)->click(); break;
  }
  // Until the grid holds every draw and has painted them.
  while (page->recordsGrid()->records()->rowCount() != static_cast<int>(draws))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const int paintsBefore = painted.paints;
  while (painted.paints == paintsBefore) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Figures f;
  f.open = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  measureStep();
  f.longest = gap;
  f.ownLongest = ownGap;
  heartbeat.stop();
  page->recordsGrid()->viewport()->removeEventFilter(&painted);
  static bool pictured = false;
  const QByteArray dir = qgetenv("CORVANTA_SCREENSHOTS");
  if (!dir.isEmpty() && way == Way::Worker && draws == 100000 && !pictured) {
    pictured = true;
    window->refreshPageTitle();
    window->grab().save(QString::fromUtf8(dir) + "/records-100k.png");
  }
  return f;
}

// Every way, taking turns within each iteration (the order rotates), so all
// see the same load on a shared machine. The benchmark's own time is the
// worker opening's.
void BM_OpenRecordsPage(benchmark::State& state) {
  const auto draws = static_cast<std::size_t>(state.range(0));
  recordFileBytes(draws);
  constexpr Way kWays[] = {Way::Full, Way::Sync, Way::Worker};
  constexpr const char* kNames[] = {"full", "sync", "worker"};
  std::vector<double> open[3], longest[3], ownLongest[3];
  const double loadStart = loadAverage();
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      const int w = (turn + k) % 3;
      const Figures f = openOnce(draws, kWays[w]);
      open[w].push_back(f.open);
      longest[w].push_back(f.longest);
      ownLongest[w].push_back(f.ownLongest);
      if (kWays[w] == Way::Worker) state.SetIterationTime(f.open / 1e3);
    }
    ++turn;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  for (int w = 0; w < 3; ++w) {
    const std::string name = kNames[w];
    state.counters[name + "_open_ms"] = median(open[w]);
    state.counters[name + "_longest_ms"] = median(longest[w]);
    state.counters[name + "_longest_worst_ms"] = *std::max_element(longest[w].begin(), longest[w].end());
    state.counters[name + "_own_longest_ms"] = median(ownLongest[w]);
  }
  state.counters["load_start"] = loadStart;
  state.counters["load_end"] = loadAverage();
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::RegisterBenchmark("BM_OpenRecordsPage", BM_OpenRecordsPage)
      ->Arg(10000)
      ->Arg(100000)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
