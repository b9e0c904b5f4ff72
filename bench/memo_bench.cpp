// The memo page in the real window, offscreen, with a memo of 1, 5 or 10 MB
// (GB18030 lines of Chinese text and digits) loaded from 备忘录.txt.
// Reported for each step a player feels: the wall time until it is done and
// the longest single step of the window's thread meanwhile, measured by a
// 1 ms heartbeat timer (wall time, which on a loaded machine includes time the
// thread merely waited for a processor, and the thread's CPU time in that gap).
//   keyToPaint  a key typed at the end of the memo, until the box has painted it
//   save        保　存 pressed after an edit, until the file is written and the
//               page says so
//   close       the window closed with an edited memo (answering Yes: save)
//               and destroyed
//   load        start-up's loadMemo until the whole memo is in the box
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "UiSteps.h"
#include "helpers/FakePlatform.h"
#include "text/Files.h"
#include "text/Gb18030.h"
#include "ui/app/MainWindow.h"
#include "ui/memo/MemoPage.h"
#include "ui/platform/Gbk.h"

namespace {

using namespace corvanta;

using bench::Heartbeat;
using bench::settle;

// `mb` MB of memo lines as the file holds them.
std::string memoBytes(int mb) {
  std::string line = text::gb18030("第0000000行 备忘录内容 记下的号码 07 12 25 33 41 49 0123456789\r\n");
  std::string out;
  const std::size_t size = static_cast<std::size_t>(mb) << 20;
  out.reserve(size + line.size());
  for (int i = 0; out.size() < size; ++i) {
    const std::string n = std::to_string(i);
    std::string l = line;
    l.replace(2 + 7 - n.size(), n.size(), n);  // the line number after "第" (2 bytes)
    out += l;
  }
  return out;
}

// Runs `act` from the event loop (as a click or a key would come) and lets
// the loop run until `done()`; returns the wall time in ms.
double runUntil(Heartbeat& hb, const std::function<void()>& act, const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  hb.start();
  QTimer::singleShot(0, act);
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  hb.stop();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

struct Loaded {
  testing::FakeWorld world;
  std::unique_ptr<ui::MainWindow> w;
  ui::MemoPage* memo = nullptr;
  explicit Loaded(const std::string& bytes) {
    text::writeFileAtomically(world.dir / "备忘录.txt", bytes);
    w = world.makeWindow();
    w->show();
    w->startUp();
    memo = w->memoPage();
    while (memo->memoLoading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w->selectPage(5);
    memo->editor()->setFocus(Qt::OtherFocusReason);
    memo->editor()->moveCursor(QTextCursor::End);
    settle();
  }
};

// Paint events of one widget counted.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void report(benchmark::State& state, const char* name, double total, const Heartbeat& hb) {
  state.counters[name] = total / static_cast<double>(state.iterations());
  hb.report(state);
}

void typeKey(QWidget* box, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(box, &release);
}

void keyToPaint(benchmark::State& state) {
  Loaded l(memoBytes(static_cast<int>(state.range(0))));
  auto* box = l.memo->editor();
  PaintCounter painted;
  box->viewport()->installEventFilter(&painted);
  Heartbeat hb;
  double total = 0;
  const qsizetype before = box->document()->characterCount();
  for (auto _ : state) {
    const int paints = painted.paints;
    const double ms = runUntil(
        hb, [&] { typeKey(box, Qt::Key_X, QStringLiteral("x")); }, [&] { return painted.paints > paints; });
    state.SetIterationTime(ms / 1e3);
    total += ms;
    settle();
  }
  if (box->document()->characterCount() != before + state.iterations()) state.SkipWithError("keys were lost");
  if (!l.memo->isMemoModified()) state.SkipWithError("the typed memo is not marked modified");
  report(state, "key_to_paint_ms", total, hb);
}

void save(benchmark::State& state) {
  Loaded l(memoBytes(static_cast<int>(state.range(0))));
  auto* box = l.memo->editor();
  auto* button = l.w->findChild<QPushButton*>(ui::u8("D按钮_保存"));
  auto* message = l.w->findChild<QLabel*>(ui::u8("D标签_备忘录提示"));
  Heartbeat hb;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    typeKey(box, Qt::Key_X, QStringLiteral("x"));
    message->clear();
    settle();
    state.ResumeTiming();
    const double ms = runUntil(
        hb, [&] { button->click(); }, [&] { return !message->text().isEmpty() && !l.memo->isMemoModified(); });
    state.SetIterationTime(ms / 1e3);
    total += ms;
  }
  const auto file = text::readFile(l.world.dir / "备忘录.txt");
  if (!file || *file != ui::toMemoText(box->toPlainText())) state.SkipWithError("the file is not the memo");
  report(state, "save_ms", total, hb);
}

void closeWindow(benchmark::State& state) {
  const std::string bytes = memoBytes(static_cast<int>(state.range(0)));
  Heartbeat hb;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto l = std::make_unique<Loaded>(bytes);
    typeKey(l->memo->editor(), Qt::Key_X, QStringLiteral("x"));
    l->world.questions.answers = {QMessageBox::Yes};
    settle();
    state.ResumeTiming();
    bool gone = false;
    ui::MainWindow* window = l->w.release();
    QObject::connect(window, &QObject::destroyed, [&] { gone = true; });
    const double ms = runUntil(
        hb,
        [&] {
          if (window->close()) window->deleteLater();
        },
        [&] { return gone; });
    state.SetIterationTime(ms / 1e3);
    total += ms;
    state.PauseTiming();
    const auto file = text::readFile(l->world.dir / "备忘录.txt");
    if (!file || file->size() != bytes.size() + 1) state.SkipWithError("the close did not save the memo");
    l.reset();
    state.ResumeTiming();
  }
  report(state, "close_ms", total, hb);
}

void load(benchmark::State& state) {
  const std::string bytes = memoBytes(static_cast<int>(state.range(0)));
  Heartbeat hb;
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::FakeWorld world;
    text::writeFileAtomically(world.dir / "备忘录.txt", bytes);
    auto w = world.makeWindow();
    w->show();
    w->selectPage(5);
    settle();
    state.ResumeTiming();
    bool started = false;
    const double ms = runUntil(
        hb,
        [&] {
          w->memoPage()->loadMemo();
          started = true;
        },
        [&] { return started && !w->memoPage()->memoLoading(); });
    state.SetIterationTime(ms / 1e3);
    total += ms;
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  report(state, "load_ms", total, hb);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  struct Step {
    const char* name;
    void (*run)(benchmark::State&);
    int iterations;
  };
  for (const Step& s : {Step{"keyToPaint", keyToPaint, 5}, Step{"save", save, 3}, Step{"close", closeWindow, 2},
                        Step{"load", load, 2}}) {
    benchmark::RegisterBenchmark(s.name, s.run)
        ->Arg(1)
        ->Arg(5)
        ->Arg(10)
        ->UseManualTime()
        ->Iterations(s.iterations)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
