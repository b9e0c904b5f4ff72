#pragma once
// Page 1: the statistics counter. The input box is composed by hand or with
// the token buttons and the segment range; T按钮_统计 puts the report of the
// core's counter into the result box; two buttons copy the report out.
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <memory>
#include <string>

#include "ui/base/Page.h"
#include "ui/base/Requests.h"
#include "ui/stats/StatsInputBox.h"

namespace corvanta::ui {

class StatsPage : public Page, public StatisticsFeed {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  // The export to the memo goes through `memo`.
  StatsPage(AppContext& context, MemoKeeper& memo);
  ~StatsPage() override;

  StatsInputBox* input() const { return input_; }
  QPlainTextEdit* result() const { return result_; }
  QLabel* hintLabel() const { return hint_; }
  QTimer* hintTimer() const { return hintTimer_; }

  // The record query's feed: empties the input, appends lines to it.
  void clearInput() override;
  void appendInputLines(const QStringList& lines) override;
  // The click of T按钮_统计: the report of the input replaces the result box.
  // An input that could take a noticeable time is counted in a worker thread
  // so the window stays responsive; the report appears when it is done. A
  // paste still being taken in is counted when it is all in.
  void runStatistics() override;
  // Whether a count in a worker thread is still running.
  bool isCounting() const { return !workers_.isEmpty(); }
  // Whether a report is still to come (a running count whose result was
  // neither replaced by a later count nor cleared).
  bool isReportPending() const { return pending_; }

  // A token button's click: the token and one space at the end of the input.
  void appendInputToken(const QString& token);
  // T按钮_段: the run of numbers between the two bounds.
  void appendSegmentRange();
  // The hint line: shown at once, hidden 5 s after the first hint of a series.
  void showCounterHint(const QString& text);
  // The tick of T时钟.
  void hideCounterHint();
  // Hides the hint if it is the one saying a count is still running.
  void dropCountingHint();

  void copyResultToClipboard();  // T按钮_复制统计结果
  void copyResultToMemo();       // T按钮_复制统计结果到备忘录

  // Inputs of at least this many characters are counted in a worker thread
  // (a count of this size takes a few milliseconds).
  static constexpr std::size_t kBackgroundChars = 32 * 1024;

 private:
  void buildTokenButtons();
  QPushButton* addButton(const QString& name, const QString& caption, QRect place);
  QLabel* addLabel(const QString& name, const QString& text, QRect place);
  bool bracketFilterOn() const;
  std::string exportText() const;
  void dropPendingReport();
  bool refuseCopyWhileCounting();
  void appendToInput(const QString& text);
  void emptyInput();

  MemoKeeper& memo_;

  StatsInputBox* input_ = nullptr;
  QPlainTextEdit* result_ = nullptr;
  QPlainTextEdit* scratch_ = nullptr;
  QLabel* hint_ = nullptr;
  QTimer* hintTimer_ = nullptr;
  QLineEdit* bound1_ = nullptr;
  QLineEdit* bound2_ = nullptr;
  QList<QThread*> workers_;
  int generation_ = 0;  // the latest count; older results are dropped
  bool pending_ = false;
};

}  // namespace corvanta::ui
