/*
 * Builds the draw-date prediction page: a Gregorian date box with its lunar date beside it,
 * day-step buttons, a backtest button that only re-emits predictionBacktestRequested, two
 * browsers, a result box and four action buttons. runPrediction computes the prediction for the
 * chosen date and appends its text to the result box. The copy actions read the whole box and
 * either put it on the clipboard or pass it to the memo keeper. A floating hint label, hidden by a
 * timer, reports the copy outcome. accessRules names the controls for the access layer, reading
 * the lunar date from the label the date control creates.
 */
#include "ui/predict/PredictPage.h"
#include "ui/base/Controls.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>

#include "predict/Prediction.h"
#include "ui/base/MessageLine.h"
#include "ui/platform/Gbk.h"
#include "ui/predict/LunarDateEdit.h"
#include "ui/web/Browser.h"

namespace corvanta::ui {

namespace {
const char* const kNothingToCopy = "请先进行分析预测。";
const char* const kCopied = "分析结果已经复制到剪贴板。";
// How long a hint stays up, in milliseconds.
constexpr int kHintMilliseconds = 5000;
}  // namespace

PredictPage::PredictPage(AppContext& context, MemoKeeper& memo)
    : Page(context, QStringLiteral("分析预测页")), memo_(memo) {
  auto* title = new QLabel(u8("开奖日期："), this);
  title->setObjectName(QStringLiteral("C标签1"));
  title->setGeometry(16, 20, 60, 32);

  // The control names its children after this name, "C农历日期框_公历" and "C农历日期框_农历", and accessRules
  // looks them up by those names.
  date_ = new LunarDateEdit(QStringLiteral("C农历日期框"), this);
  date_->setGeometry(77, 20, 276, 32);

  auto* earlier = new QPushButton(u8("←前一天"), this);
  earlier->setObjectName(QStringLiteral("C按钮_前一天"));
  earlier->setGeometry(362, 19, 80, 32);
  connect(earlier, &QPushButton::clicked, this, [this] { date_->stepDays(-1); });
  auto* later = new QPushButton(u8("后一天→"), this);
  later->setObjectName(QStringLiteral("C按钮_后一天"));
  later->setGeometry(448, 19, 80, 32);
  connect(later, &QPushButton::clicked, this, [this] { date_->stepDays(1); });

  // On the date row, above the column of buttons: how the predictions of past
  // draw dates did, in the analysis window.
  auto* backtest = makeControl<QPushButton>(this, "C按钮_预测回测", QRect(724, 19, 200, 32), u8("预测回测"));
  backtest->setCursor(Qt::PointingHandCursor);
  QFont bold = backtest->font();
  bold.setPixelSize(14);
  bold.setBold(true);
  backtest->setFont(bold);
  connect(backtest, &QPushButton::clicked, this, &PredictPage::predictionBacktestRequested);

  browser1_ = new Browser(QStringLiteral("C超文本浏览框1"), this);
  browser1_->setGeometry(16, 65, 320, 250);

  result_ = new QPlainTextEdit(this);
  result_->setObjectName(QStringLiteral("C编辑框_分析结果"));
  result_->setGeometry(344, 65, 360, 250);

  connect(makeButton("C按钮_分析预测", "分析预测", {724, 66, 200, 48}), &QPushButton::clicked, this,
          &PredictPage::runPrediction);
  connect(makeButton("C按钮_清空", "清空", {724, 133, 200, 48}), &QPushButton::clicked, this,
          &PredictPage::clearResults);
  connect(makeButton("C按钮_复制分析结果", "复制分析结果", {724, 200, 200, 48}), &QPushButton::clicked, this,
          &PredictPage::copyResults);
  connect(makeButton("C按钮_复制到备忘录", "复制到备忘录", {724, 267, 200, 48}), &QPushButton::clicked, this,
          &PredictPage::copyResultsToMemo);

  browser2_ = new Browser(QStringLiteral("C超文本浏览框2"), this);
  browser2_->setGeometry(16, 329, 930, 300);

  // Starts with the copied message, but showPredictionHint replaces the text each time before
  // showing it.
  hint_ = new QLabel(u8(kCopied), this);
  hint_->setObjectName(QStringLiteral("C标签_提示"));
  hint_->setGeometry(141, 226, 400, 88);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setWordWrap(true);
  hint_->setStyleSheet(QStringLiteral(
      "background:#fff8dc; color:#b22222; border:2px solid #daa520; border-radius:6px; font-size:16px;"));
  keepOutOfTheWay(hint_);
  hint_->hide();
  hintTimer_ = new QTimer(this);
  hintTimer_->setObjectName(QStringLiteral("C时钟"));
  hintTimer_->setTimerType(Qt::PreciseTimer);
  // Stopping on the first timeout makes the repeating timer act as a single shot, so each hint
  // disappears once.
  connect(hintTimer_, &QTimer::timeout, this, [this] {
    hint_->hide();
    hintTimer_->stop();
  });
}

// Each of the four action buttons gets a bold 16-pixel font and a pointing-hand cursor, set on top
// of what makeControl does.
QPushButton* PredictPage::makeButton(const char* name, const char* caption, const QRect& place) {
  auto* b = makeControl<QPushButton>(this, name, place, u8(caption));
  b->setCursor(Qt::PointingHandCursor);
  QFont f = b->font();
  f.setPixelSize(16);
  f.setBold(true);
  b->setFont(f);
  return b;
}

void PredictPage::setDateToToday() {
  const auto now = ctx().platform.clock->now();
  date_->setDate(QDate(now.year, now.month, now.day));
}

void PredictPage::runPrediction() {
  QCoreApplication::processEvents();
  const QDate d = date_->date();
  const auto prediction = predict::predictFor(d.year(), d.month(), d.day());
  QString site = ctx().siteBase().toString();
  while (site.endsWith(QLatin1Char('/'))) site.chop(1);
  const std::string text = predict::predictionText(prediction, kWindowCaption, predict::siteLine(toGbk(site)));
  // Appended at the very end, after any earlier prediction, without a break of its own.
  QTextCursor end(result_->document());
  end.movePosition(QTextCursor::End);
  // The core text is GBK with CR LF breaks; fromGbkText turns it into a QString with \n breaks.
  end.insertText(fromGbkText(text));
  // Scrolls to the bottom so the newly appended prediction is in view.
  result_->verticalScrollBar()->setValue(result_->verticalScrollBar()->maximum());
}

void PredictPage::clearResults() { result_->clear(); }

void PredictPage::copyResults() {
  // Copies everything in the box, including predictions appended earlier and any edits made in it.
  const QString text = result_->toPlainText();
  if (text.isEmpty()) {
    showPredictionHint(u8(kNothingToCopy));
    return;
  }
  ctx().platform.clipboard->setText(text);
  showPredictionHint(u8(kCopied));
}

void PredictPage::copyResultsToMemo() {
  const QString text = result_->toPlainText();
  if (text.isEmpty()) {
    showPredictionHint(u8(kNothingToCopy));
    return;
  }
  // A hint appears only when the box is empty; a successful hand-over to the memo shows none here.
  memo_.keepInMemo(text);
}

void PredictPage::showPredictionHint(const QString& text) {
  hint_->setText(text);
  hint_->show();
  hint_->raise();
  // Setting the period it already has leaves a running timer as it is, so a
  // second hint does not keep the line up longer than the first one's time.
  if (!(hintTimer_->isActive() && hintTimer_->interval() == kHintMilliseconds)) hintTimer_->start(kHintMilliseconds);
}

access::PageRules PredictPage::accessRules() const {
  using access::fixed;
  // The lunar date shown beside the date box, by its label's name.
  const access::Text lunarDate = [this](QWidget*) {
    // Returns an empty text when no label of that name exists; otherwise it prefixes "农历 " to the
    // label's text.
    auto* lunar = control<QLabel>(u8("C农历日期框_农历"));
    return lunar ? u8("农历 ") + lunar->text() : QString();
  };
  return {objectName(),
          {
              {u8("C农历日期框_公历"), fixed(u8("开奖日期")), lunarDate},
              {u8("C编辑框_分析结果"), fixed(u8("分析结果")), {}},
              {u8("C按钮_前一天"), fixed(u8("前一天")), {}},
              {u8("C按钮_后一天"), fixed(u8("后一天")), {}},
              {u8("C超文本浏览框1.*"), fixed(u8("开奖日期网页")), {}},
              {u8("C超文本浏览框2.*"), fixed(u8("分析预测网页")), {}},
          }};
}

}  // namespace corvanta::ui
