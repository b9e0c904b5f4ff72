#pragma once
// Page 2: the date-seeded prediction and its two browsers.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ui/base/Page.h"
#include "ui/base/Requests.h"

namespace corvanta::ui {

class Browser;
class LunarDateEdit;

class PredictPage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  // The copy to the memo goes through `memo`.
  PredictPage(AppContext& context, MemoKeeper& memo);
  Browser* browser1() const { return browser1_; }
  Browser* browser2() const { return browser2_; }
  LunarDateEdit* dateControl() const { return date_; }
  QPlainTextEdit* resultBox() const { return result_; }
  QLabel* hintLabel() const { return hint_; }
  QTimer* hintTimer() const { return hintTimer_; }
  // Start-up: the date control shows today.
  void setDateToToday();

  // Appends the prediction text for the control's date to the result box.
  void runPrediction();
  void clearResults();
  // Puts the result box's text on the clipboard.
  void copyResults();
  // Appends the result box's text to the memo and saves the memo.
  void copyResultsToMemo();
  // Shows the hint line; it hides five seconds after the first of a run of hints.
  void showPredictionHint(const QString& text);

 signals:
  // C按钮_预测回测: the predictions' record on the past draws is asked for
  // (the main window opens the analysis window on 预测回测).
  void predictionBacktestRequested();

 private:
  QPushButton* makeButton(const char* name, const char* caption, const QRect& place);

  MemoKeeper& memo_;
  LunarDateEdit* date_;
  QPlainTextEdit* result_;
  Browser* browser1_;
  Browser* browser2_;
  QLabel* hint_;
  QTimer* hintTimer_;
};

}  // namespace corvanta::ui
