#include "helpers/FakePlatform.h"

#include <QTest>

#include "ui/web/Browser.h"

namespace corvanta::testing {

QMessageBox::StandardButton ScriptedQuestions::ask(QWidget*, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
  asked.append({title, text, buttons, icon});
  if (answers.empty()) {
    QTest::qFail(qPrintable("unexpected question: " + text), __FILE__, __LINE__);
    return QMessageBox::Cancel;
  }
  const auto a = answers.front();
  answers.pop_front();
  return a;
}

FakeWorld::FakeWorld() {
  // UI tests check which address a browser was asked for; they do not start Chromium.
  ui::Browser::setEngineEnabled(false);
}

ui::Platform FakeWorld::platform() {
  ui::Platform p;
  p.clock = &clock;
  p.questions = &questions;
  p.clipboard = &clipboard;
  p.connectivity = &connectivity;
  p.processes = &processes;
  p.beeper = &beeper;
  p.programDir = QString::fromStdString(dir.path().string());
  // A stand-in for the running program inside the temporary folder (tests
  // that need it create the file), so an update swap never touches the test.
  p.executablePath = p.programDir + QStringLiteral("/corvanta");
  return p;
}

std::unique_ptr<ui::MainWindow> FakeWorld::makeWindow() { return std::make_unique<ui::MainWindow>(platform()); }

}  // namespace corvanta::testing
