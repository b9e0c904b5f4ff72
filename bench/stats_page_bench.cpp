// The statistics page itself, offscreen: the input box holds a pasted input,
// 统　计 is pressed, and the clock runs until the report is in the result box
// and painted. Reported: the wall time from the press to the painted report
// (what the user waits), and the longest single step of the UI thread
// meanwhile: a 1 ms heartbeat timer measures how long the thread was away
// (wall time, which on a loaded machine includes time the thread merely waited
// for a processor) and how much CPU time the thread spent in that gap.
// pasteToPaint: Ctrl+V into the input box with a large text on the clipboard,
// timed the same way until the box holds the text and has painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "UiSteps.h"
#include "helpers/FakePlatform.h"
#include "stats/HeapReuse.h"
#include "support/StatsInputs.h"
#include "ui/platform/Gbk.h"
#include "ui/stats/StatsPage.h"

namespace {

using namespace corvanta;

using bench::Heartbeat;
using bench::settle;

void pressToReport(benchmark::State& state, testing::StatsInput kind) {
  testing::FakeWorld world;
  auto w = world.makeWindow();
  w->show();
  w->selectPage(1);
  auto* page = w->statsPage();
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  page->input()->setPlainText(ui::fromGbkText(testing::makeStatsInput(kind, bytes)));
  settle();
  auto* button = w->findChild<QPushButton*>(ui::u8("T按钮_统计"));
  Heartbeat hb;
  double total = 0;
  for (auto _ : state) {
    page->result()->clear();
    settle();
    bool shown = false;
    auto conn = QObject::connect(page->result(), &QPlainTextEdit::textChanged, [&] {
      if (!page->result()->toPlainText().isEmpty()) shown = true;
    });
    QElapsedTimer clock;
    clock.start();
    hb.start();
    hb.step([&] { button->click(); });
    if (!shown) {
      QEventLoop loop;
      auto quit = QObject::connect(page->result(), &QPlainTextEdit::textChanged, &loop, [&] {
        if (shown) loop.quit();
      });
      loop.exec();
      QObject::disconnect(quit);
    }
    page->result()->repaint();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    hb.stop();
    QObject::disconnect(conn);
    state.SetIterationTime(ms / 1e3);
    total += ms;
  }
  state.counters["press_to_report_ms"] = total / static_cast<double>(state.iterations());
  hb.report(state);
}

// The text a box holds after a paste of `text`: Qt starts a paragraph at
// "\r\n", "\r", "\n", U+2029 and the frame marks, and gives line and paragraph
// separators back as "\n", no-break spaces as spaces.
QString pastedAsText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out += c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 ? QChar(u'\n')
           : c == 0xA0                                                            ? QChar(u' ')
                                                                                  : QChar(c);
  }
  return out;
}

// A paste into the input box: the text is on the clipboard, the box has the
// focus and gets Ctrl+V; the clock runs until the box holds the text (a large
// paste is taken in a stretch at a time between other events), every event
// that followed has run and the box has painted. The box's text is then
// checked against the pasted text, and one undo must empty the box.
void pasteToPaint(benchmark::State& state, testing::StatsInput kind) {
  testing::FakeWorld world;
  auto w = world.makeWindow();
  w->show();
  w->selectPage(1);
  auto* box = w->statsPage()->input();
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const QString text = ui::fromGbkText(testing::makeStatsInput(kind, bytes));
  box->setFocus(Qt::OtherFocusReason);
  // One untimed paste of the first 64 K characters: the first paste of the
  // process loads the fonts and fills their caches, which would otherwise be
  // charged to whichever setting runs first.
  QApplication::clipboard()->setText(text.left(64 * 1024));
  box->paste();
  settle();
  QApplication::clipboard()->setText(text);
  const QString expected = pastedAsText(text);
  Heartbeat hb;
  double total = 0;
  for (auto _ : state) {
    box->clear();
    settle();
    QElapsedTimer clock;
    clock.start();
    hb.start();
    hb.step([&] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
      QCoreApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
      QCoreApplication::sendEvent(box, &release);
    });
    settle();
    while (box->isPasting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
    box->viewport()->repaint();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    hb.stop();
    if (box->text() != expected) state.SkipWithError("the box does not hold the pasted text");
    box->undo();
    if (!box->text().isEmpty()) state.SkipWithError("one undo did not take the paste back");
    state.SetIterationTime(ms / 1e3);
    total += ms;
  }
  state.counters["paste_to_paint_ms"] = total / static_cast<double>(state.iterations());
  hb.report(state);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  corvanta::stats::keepFreedMemoryForReuse();  // as the program does
  QApplication app(argc, argv);
  for (const auto& k : testing::statsInputKinds()) {
    benchmark::RegisterBenchmark((std::string("pressToReport/") + k.name).c_str(), pressToReport, k.kind)
        ->Arg(1)
        ->Arg(8)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
  }
  // A paste of draw lines, of one long line (the tokens as the buttons write
  // them) and of one word of one character.
  const std::pair<testing::StatsInput, const char*> pastes[] = {{testing::StatsInput::DrawLines, "draw_lines"},
                                                                {testing::StatsInput::Composed, "one_line_tokens"},
                                                                {testing::StatsInput::OneCharWord, "one_char_word"}};
  for (const auto& [kind, name] : pastes) {
    benchmark::RegisterBenchmark((std::string("pasteToPaint/") + name).c_str(), pasteToPaint, kind)
        ->Arg(1)
        ->Arg(8)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
