#include "ui/stats/StatsPage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <vector>

#include "stats/SegmentRange.h"
#include "stats/StatisticsCounter.h"
#include "stats/StatsExport.h"
#include "text/Gbk.h"
#include "ui/base/MessageLine.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

constexpr int kHintMs = 5000;

const char* const kMissingBounds = "请输入段数 --->";
const char* const kWrongBounds = "请输入正确的段数 --->";
const char* const kNoResult = "请先进行统计。";
const char* const kCopied = "统计结果已经复制到剪贴板。";
const char* const kStillCounting = "正在统计，请等统计结果出来后再复制。";

// A row of token buttons: captions from left to right at the given lefts.
struct TokenRow {
  int top;
  std::vector<int> lefts;
  int width;
  std::vector<const char*> captions;
};

const std::vector<int> kMiddle{376, 433, 490, 547, 604};
const std::vector<int> kNarrow{376, 423, 470, 518, 566, 614};
const std::vector<int> kZodiac{668, 716, 764, 812, 859, 906};
const std::vector<int> kRight{668, 725, 782, 839, 896};

std::vector<TokenRow> tokenRows() {
  return {
      {28, kMiddle, 56, {"红", "绿", "蓝", "单", "大"}},
      {56, kMiddle, 56, {"红单", "绿单", "蓝单", "双", "小"}},
      {84, kMiddle, 56, {"红双", "绿双", "蓝双", "大单", "小单"}},
      {112, kNarrow, 46, {"合单", "合双", "大尾", "小尾", "大双", "小双"}},
      {140, kMiddle, 56, {"合大", "合小", "1合", "2合", "3合"}},
      {168, kMiddle, 56, {"4合", "5合", "6合", "7合", "8合"}},
      {196, kMiddle, 56, {"9合", "10合", "11合", "12合", "13合"}},
      {224, kMiddle, 56, {"0头", "1头", "2头", "3头", "4头"}},
      {252, kMiddle, 56, {"0头单", "1头单", "2头单", "3头单", "4头单"}},
      {280, kMiddle, 56, {"0头双", "1头双", "2头双", "3头双", "4头双"}},
      {308, kMiddle, 56, {"0合尾", "1合尾", "2合尾", "3合尾", "4合尾"}},
      {336, kMiddle, 56, {"5合尾", "6合尾", "7合尾", "8合尾", "9合尾"}},
      {364, kMiddle, 56, {"3余0", "3余1", "3余2", "4余0", "4余1"}},
      {392, kMiddle, 56, {"4余2", "4余3", "6余0", "6余1", "6余2"}},
      {420, kMiddle, 56, {"6余3", "6余4", "6余5", "7余0", "7余1"}},
      {448, kMiddle, 56, {"7余2", "7余3", "7余4", "7余5", "7余6"}},
      {476, kMiddle, 56, {"0尾", "1尾", "2尾", "3尾", "4尾"}},
      {28, kZodiac, 46, {"鼠", "牛", "虎", "兔", "龙", "蛇"}},
      {56, kZodiac, 46, {"马", "羊", "猴", "鸡", "狗", "猪"}},
      {392, {839, 896}, 56, {"1段", "2段"}},
      {420, kRight, 56, {"3段", "4段", "5段", "6段", "7段"}},
      {448, kRight, 56, {"金", "木", "水", "火", "土"}},
      {476, kRight, 56, {"5尾", "6尾", "7尾", "8尾", "9尾"}},
  };
}

// The wave buttons show and append the colour only but are named for the wave.
QString tokenButtonName(const QString& caption) {
  if (caption == u8("红") || caption == u8("绿") || caption == u8("蓝")) return u8("T按钮_") + caption + u8("波");
  return u8("T按钮_") + caption;
}

}  // namespace

StatsPage::StatsPage(AppContext& context, MemoKeeper& memo) : Page(context, QStringLiteral("统计器页")), memo_(memo) {
  // The top of the page lies on the window's dark header band: the title and
  // the box below it start low enough for the title to stand on the light part.
  addLabel(u8("T标签2"), u8("统计数据："), {15, 17, 100, 18});

  input_ = new StatsInputBox(this);
  input_->setObjectName(QStringLiteral("T编辑框_统计内容框"));
  input_->setGeometry(12, 36, 355, 277);

  addLabel(u8("T标签3"), u8("统计结果："), {15, 323, 100, 24});

  result_ = new QPlainTextEdit(this);
  result_->setObjectName(u8("T编辑框_统计结果框"));
  result_->setGeometry(12, 347, 355, 285);

  // The counter assembles its report in the core; this box stays as the
  // page's never-shown working buffer.
  scratch_ = new QPlainTextEdit(this);
  scratch_->setObjectName(u8("T编辑框_统计结果后台"));
  scratch_->hide();

  hint_ = new QLabel(u8(kMissingBounds), this);
  hint_->setObjectName(u8("T标签_统计器提示"));
  hint_->setGeometry(12, 280, 355, 88);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setStyleSheet(QStringLiteral("background:#FFFFE1; color:#C00000; border:1px solid #C0C0C0; font-size:14px;"));
  keepOutOfTheWay(hint_);
  hint_->hide();
  hintTimer_ = new QTimer(this);
  hintTimer_->setObjectName(u8("T时钟"));
  hintTimer_->setSingleShot(true);
  connect(hintTimer_, &QTimer::timeout, this, &StatsPage::hideCounterHint);

  buildTokenButtons();

  bound1_ = new QLineEdit(this);
  bound1_->setObjectName(u8("T编辑框_段数1"));
  bound1_->setGeometry(668, 392, 36, 24);
  addLabel(u8("T标签1"), u8("至"), {706, 392, 36, 24})->setAlignment(Qt::AlignCenter);
  bound2_ = new QLineEdit(this);
  bound2_->setObjectName(u8("T编辑框_段数2"));
  bound2_->setGeometry(744, 392, 36, 24);
  connect(addButton(u8("T按钮_段"), u8("段"), {782, 392, 56, 24}), &QPushButton::clicked, this,
          &StatsPage::appendSegmentRange);

  // Clearing the result also drops the report of a count still running, so it
  // cannot fill the box that was just emptied.
  connect(addButton(u8("T按钮_清空"), u8("清 空"), {668, 510, 217, 56}), &QPushButton::clicked, this, [this] {
    dropPendingReport();
    emptyInput();
    result_->clear();
  });
  connect(addButton(u8("T按钮_清空上"), u8("上"), {887, 510, 64, 28}), &QPushButton::clicked, this,
          &StatsPage::emptyInput);
  connect(addButton(u8("T按钮_清空下"), u8("下"), {887, 538, 64, 28}), &QPushButton::clicked, this, [this] {
    dropPendingReport();
    result_->clear();
  });
  connect(addButton(u8("T按钮_统计"), u8("统　计"), {668, 576, 283, 56}), &QPushButton::clicked, this,
          &StatsPage::runStatistics);
  connect(addButton(u8("T按钮_复制统计结果"), u8("复制统计结果"), {376, 510, 283, 56}), &QPushButton::clicked, this,
          &StatsPage::copyResultToClipboard);
  connect(addButton(u8("T按钮_复制统计结果到备忘录"), u8("复制到备忘录"), {376, 576, 283, 56}), &QPushButton::clicked,
          this, &StatsPage::copyResultToMemo);
  for (const char* big : {"T按钮_清空", "T按钮_统计", "T按钮_复制统计结果", "T按钮_复制统计结果到备忘录"})
    control<QPushButton>(u8(big))->setStyleSheet(QStringLiteral("font-size:18px; font-weight:bold;"));
  hint_->raise();
}

StatsPage::~StatsPage() {
  // A count still running works on its own copy of the input; let it end.
  for (QThread* t : workers_) {
    t->wait();
    delete t;
  }
}

QLabel* StatsPage::addLabel(const QString& name, const QString& text, QRect place) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  label->setGeometry(place);
  return label;
}

QPushButton* StatsPage::addButton(const QString& name, const QString& caption, QRect place) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  b->setGeometry(place);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

void StatsPage::buildTokenButtons() {
  for (int n = 1; n <= 49; ++n) {
    const int row = (n - 1) / 7, col = (n - 1) % 7;
    static const std::array<int, 7> lefts{668, 709, 750, 791, 832, 873, 916};
    const QString caption = QString::fromStdString(text::twoDigits(n));
    auto* b = addButton(u8("T按钮") + QString::number(n), caption, {lefts[col], 95 + 41 * row, 36, 36});
    connect(b, &QPushButton::clicked, this, [this, caption] { appendInputToken(caption); });
  }
  for (const auto& row : tokenRows()) {
    for (std::size_t k = 0; k < row.captions.size(); ++k) {
      const QString caption = u8(row.captions[k]);
      auto* b = addButton(tokenButtonName(caption), caption, {row.lefts[k], row.top, row.width, 24});
      connect(b, &QPushButton::clicked, this, [this, caption] { appendInputToken(caption); });
    }
  }
}

void StatsPage::appendToInput(const QString& text) {
  // After a paste still being taken in, as the clicks came.
  if (input_->isPasting()) {
    input_->whenPasted([this, text] { appendToInput(text); });
    return;
  }
  QTextCursor c = input_->textCursor();
  c.movePosition(QTextCursor::End);
  c.insertText(text);
  input_->setTextCursor(c);
  input_->ensureCursorVisible();
}

void StatsPage::appendInputToken(const QString& token) { appendToInput(token + QLatin1Char(' ')); }

void StatsPage::clearInput() { emptyInput(); }

void StatsPage::emptyInput() {
  // A paste still being taken in is dropped, unless a count of it was asked
  // for: that count gets the whole paste first.
  if (pending_) input_->finishPaste();
  else input_->cancelPaste();
  input_->clear();
}

void StatsPage::appendInputLines(const QStringList& lines) { input_->appendLines(lines); }

void StatsPage::appendSegmentRange() {
  const auto r = stats::segmentRange(toGbk(bound1_->text()), toGbk(bound2_->text()));
  if (r.outcome != stats::SegmentRange::Outcome::Ok) {
    ctx().platform.beeper->beep();
    showCounterHint(u8(r.outcome == stats::SegmentRange::Outcome::Missing ? kMissingBounds : kWrongBounds));
    bound1_->setFocus(Qt::OtherFocusReason);
    return;
  }
  appendToInput(fromGbk(r.text));
}

void StatsPage::showCounterHint(const QString& text) {
  hint_->setText(text);
  hint_->show();
  hint_->raise();
  // Setting the period the timer already has leaves it running as it was: a
  // hint shown while another is visible goes when the first one would have.
  if (!hintTimer_->isActive()) hintTimer_->start(kHintMs);
}

void StatsPage::hideCounterHint() {
  hint_->hide();
  hintTimer_->stop();
}

bool StatsPage::bracketFilterOn() const { return ctx().options.now().filterBrackets; }

void StatsPage::runStatistics() {
  if (input_->isPasting()) {
    const int generation = ++generation_;
    pending_ = true;
    input_->whenPasted([this, generation] {
      if (generation == generation_) runStatistics();
    });
    return;
  }
  // Pending window events were let run by the event loop that called this
  // handler; running them again here would only lay out a large input once
  // more before the count starts.
  const QString text = plainTextOf(input_);
  const bool filter = bracketFilterOn();
  // The animals and elements expand by the table in use (tables live as long as the program).
  const model::NumberTable* table = &ctx().tableInUse.table();
  const int generation = ++generation_;
  if (static_cast<std::size_t>(text.size()) < kBackgroundChars) {
    pending_ = false;
    result_->setPlainText(fromGbkText(stats::statisticsReport(toGbkText(text), filter, *table)));
    return;
  }
  // A large input: convert and count in a worker thread and show the report
  // when it is done, unless a later count has been started or the result
  // cleared meanwhile. The window keeps running; nothing of the count runs on
  // its thread but the reading of the box and the showing of the report.
  pending_ = true;
  auto report = std::make_shared<QString>();
  QThread* worker = QThread::create([report, text, filter, table] {
    *report = fromGbkText(stats::statisticsReport(toGbkText(text), filter, *table));
  });
  workers_.append(worker);
  connect(worker, &QThread::finished, this, [this, worker, report, generation] {
    workers_.removeOne(worker);
    worker->deleteLater();
    if (generation != generation_) return;
    pending_ = false;
    result_->setPlainText(*report);
    dropCountingHint();
  });
  worker->start();
}

void StatsPage::dropPendingReport() {
  ++generation_;
  pending_ = false;
  dropCountingHint();
}

void StatsPage::dropCountingHint() {
  // The notice that a count is running is true only until its report comes
  // (or the count is dropped); other hints keep their time.
  if (!hint_->isHidden() && hint_->text() == u8(kStillCounting)) hideCounterHint();
}

std::string StatsPage::exportText() const {
  return stats::statisticsExportText(ctx().tableInUse.caption(), stats::siteLine(toGbk(ctx().siteBase().toString())),
                                     toGbkText(result_->toPlainText()), ctx().platform.clock->now());
}

bool StatsPage::refuseCopyWhileCounting() {
  if (!pending_) return false;
  showCounterHint(u8(kStillCounting));
  return true;
}

void StatsPage::copyResultToClipboard() {
  QCoreApplication::processEvents();
  // The box still shows the previous report while a count runs: never copy that.
  if (refuseCopyWhileCounting()) return;
  if (result_->toPlainText().isEmpty()) {
    showCounterHint(u8(kNoResult));
    return;
  }
  ctx().platform.clipboard->setText(fromGbkText(exportText()));
  showCounterHint(u8(kCopied));
}

void StatsPage::copyResultToMemo() {
  QCoreApplication::processEvents();
  if (refuseCopyWhileCounting()) return;
  if (result_->toPlainText().isEmpty()) {
    showCounterHint(u8(kNoResult));
    return;
  }
  memo_.keepInMemo(fromGbkText(exportText()));
}

namespace {

access::Text tokenDescription() {
  return [](QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b ? u8("在统计数据末尾加上“") + b->text() + u8("”") : QString();
  };
}

// The sections of the statistics report now shown, by their headings.
access::Text reportDescription() {
  return [](QWidget* w) {
    auto* box = qobject_cast<QPlainTextEdit*>(w);
    if (!box || box->document()->isEmpty()) return u8("统计报告：还没有统计结果");
    static const QRegularExpression heading(u8("【([^】]+)】"));
    QStringList sections;
    for (auto it = heading.globalMatch(box->toPlainText()); it.hasNext();) {
      const QString s = it.next().captured(1);
      if (!sections.contains(s)) sections << s;
    }
    return u8("统计报告，各部分：") + sections.join(u8("、"));
  };
}

}  // namespace

access::PageRules StatsPage::accessRules() const {
  using access::fixed;
  return {objectName(),
          {
              {u8("T编辑框_统计内容框"), fixed(u8("统计数据")), fixed(u8("输入或粘贴要统计的内容"))},
              {u8("T编辑框_统计结果框"), fixed(u8("统计结果")), reportDescription()},
              {u8("T编辑框_段数1"), fixed(u8("段数起")), fixed(u8("从这个号码起"))},
              {u8("T编辑框_段数2"), fixed(u8("段数止")), fixed(u8("到这个号码止"))},
              {u8("T按钮_段"), fixed(u8("段")), fixed(u8("把两个段数之间的号码加到统计数据"))},
              {u8("T按钮_清空上"), fixed(u8("清空统计数据")), {}},
              {u8("T按钮_清空下"), fixed(u8("清空统计结果")), {}},
              {u8("T按钮_清空"), {}, fixed(u8("清空统计数据和统计结果"))},
              {u8("T按钮_统计"), {}, fixed(u8("统计输入的数据"))},
              {u8("T按钮_复制统计结果"), {}, fixed(u8("复制到剪贴板"))},
              {u8("T按钮_复制统计结果到备忘录"), {}, fixed(u8("把统计结果加到备忘录并保存"))},
              {u8("T按钮.+"), {}, tokenDescription()},
          },
          {},
          {u8("T编辑框_统计内容框")}};
}

}  // namespace corvanta::ui
