#pragma once
// Fakes of the requests a page makes of the rest of the program, for tests
// that build one page alone.
#include <QStringList>

#include "helpers/FakePlatform.h"
#include "ui/base/Requests.h"

namespace corvanta::testing {

// Keeps every text it is handed.
class FakeMemoKeeper : public ui::MemoKeeper {
 public:
  QStringList kept;
  void keepInMemo(const QString& text) override { kept << text; }
};

// Passes questions on to the scripted answers of the fake platform.
class AskThrough : public ui::UserQuestions {
 public:
  explicit AskThrough(ScriptedQuestions& questions) : questions_(questions) {}
  QMessageBox::StandardButton ask(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                                  QMessageBox::Icon icon) override {
    return questions_.ask(nullptr, title, text, buttons, icon);
  }

 private:
  ScriptedQuestions& questions_;
};

// Records the calls in order: "clear", each line, "count".
class FakeStatisticsFeed : public ui::StatisticsFeed {
 public:
  QStringList calls;
  void clearInput() override { calls << QStringLiteral("clear"); }
  void appendInputLines(const QStringList& lines) override { calls << lines; }
  void runStatistics() override { calls << QStringLiteral("count"); }
};

// Keeps every text of numbers it is handed.
class FakePastedNumbers : public ui::PastedNumbersTarget {
 public:
  QStringList kept;
  void keepPastedNumbers(const QString& text) override { kept << text; }
};

}  // namespace corvanta::testing
