#pragma once
// Fakes of the outside-world seams for the UI tests, and a window built on them
// in a temporary program folder.
#include <QList>
#include <QString>
#include <deque>
#include <memory>

#include "support/TempDir.h"
#include "ui/app/MainWindow.h"
#include "ui/platform/Platform.h"

namespace corvanta::testing {

class ScriptedQuestions : public ui::Questions {
 public:
  // Answers are taken in order; with none left the test fails loudly.
  std::deque<QMessageBox::StandardButton> answers;
  struct Asked {
    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
  };
  QList<Asked> asked;
  QMessageBox::StandardButton ask(QWidget*, const QString& title, const QString& text,
                                  QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override;
};

class FakeClipboard : public ui::Clipboard {
 public:
  QString value;
  void setText(const QString& text) override { value = text; }
  QString text() const override { return value; }
};

class FakeConnectivity : public ui::Connectivity {
 public:
  bool online = false;
  int checks = 0;
  bool hasInternetConnection(const QUrl&) override {
    ++checks;
    return online;
  }
};

class FakeProcesses : public ui::Processes {
 public:
  QStringList started;
  bool startDetached(const QString& program) override {
    started << program;
    return true;
  }
};

class CountingBeeper : public ui::Beeper {
 public:
  int beeps = 0;
  void beep() override { ++beeps; }
};

// Everything a UI test needs: fakes, a temporary program folder, and a window.
struct FakeWorld {
  FakeWorld();
  TempDir dir;
  text::FixedClock clock{{2018, 2, 16, 13, 5, 9}};
  ScriptedQuestions questions;
  FakeClipboard clipboard;
  FakeConnectivity connectivity;
  FakeProcesses processes;
  CountingBeeper beeper;
  ui::Platform platform();
  // A new main window over the fakes (not started up, not shown).
  std::unique_ptr<ui::MainWindow> makeWindow();
};

// A control of the window by objectName; fails the test when missing.
template <typename T>
T* find(QObject* root, const QString& name) {
  auto* c = root->findChild<T*>(name);
  if (!c) qFatal("no control named %s", qPrintable(name));
  return c;
}

}  // namespace corvanta::testing
