#include "ui/board/BoardPage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "board/Arrangement.h"
#include "board/KillFilters.h"
#include "board/PastedNumbers.h"
#include "model/NumberModel.h"
#include "text/Gbk.h"
#include "ui/base/AppContext.h"
#include "ui/base/Artwork.h"
#include "ui/board/TipBalloon.h"
#include "ui/platform/Gbk.h"
#include "ui/settings/Skin.h"
#include "ui/web/Browser.h"

namespace corvanta::ui {

BallButton::BallButton(int number, QWidget* parent) : QAbstractButton(parent), number_(number) {
  setObjectName(QStringLiteral("H") + QString::fromStdString(text::twoDigits(number)));
  setFixedSize(36, 36);
  setCursor(Qt::PointingHandCursor);
}

void BallButton::setKilled(bool killed) {
  killed_ = killed;
  update();
}

void BallButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, killed_ ? artwork::killedBall() : artwork::ball(number_));
  if (hasFocus()) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 190, 0), 1.5, Qt::DotLine));
    p.drawEllipse(QRectF(1, 1, 34, 34));
  }
}

BoardPage::BoardPage(AppContext& context) : Page(context, QStringLiteral("挑码页")) {
  for (int slot = 1; slot <= model::kSlots; ++slot) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("肖") + QString::fromStdString(text::twoDigits(slot)));
    b->setCheckable(true);
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QToolButton::clicked, this, [this, slot](bool checked) {
      QCoreApplication::processEvents();
      board_.clickZodiac(slot, checked);
    });
    zodiac_[slot - 1] = b;
    showZodiac(slot);
  }
  for (int n = 1; n <= model::kNumbers; ++n) {
    auto* b = new BallButton(n, this);
    connect(b, &QAbstractButton::clicked, this, [this, n] { board_.toggleBall(n); });
    balls_[n - 1] = b;
  }
  countLabel_ = new QLabel(fromGbk(board_.countCaption()), this);
  countLabel_->setObjectName(QStringLiteral("A标签10"));
  countLabel_->setGeometry(104, 200, 120, 36);
  QFont f = countLabel_->font();
  f.setPixelSize(15);
  f.setBold(true);
  countLabel_->setFont(f);

  copy_ = new QPushButton(QString::fromUtf8("复制剩余号码"), this);
  copy_->setObjectName(QStringLiteral("A按钮_复制剩余号码"));
  copy_->setGeometry(282, 203, 130, 30);
  reset_ = new QPushButton(QString::fromUtf8("复\u3000位"), this);
  reset_->setObjectName(QStringLiteral("A按钮_复位"));
  reset_->setGeometry(418, 203, 100, 30);

  home_ = new Browser(QStringLiteral("A超文本浏览框"), this);
  home_->setGeometry(542, 13, 400, 220);

  connect(reset_, &QPushButton::clicked, this, &BoardPage::resetBoard);

  buildKillFilters();
  buildPasteGroup();
  tips_ = new TipBalloon(this);

  board_.setBallObserver([this](int n) {
    showBall(n);
    noteBoardChanged();
  });
  board_.setZodiacObserver([this](int slot) { showZodiac(slot); });
  showZodiacCaptions();
  useArrangement(board::Arrangement::Number);
  // Another number table: the captions and the zodiac arrangement follow at
  // once; the cells keep their states (a switch kills or revives nothing).
  // Over the top of the filters, clear of the balls: what a change of table did to the ticked boxes.
  message_ =
      MessageLine::createNotice(this, "A标签_提示", "A时钟", QRect(8, 238, 934, 40), {.pixelSize = 14, .wrap = true});
  connect(&ctx().tableInUse, &TableInUse::changed, this, &BoardPage::followTable);
}

void BoardPage::followTable(const model::NumberTable& table, const model::NumberTable& before) {
  showZodiacCaptions();
  useArrangement(arrangement_);
  if (table.year() == before.year()) return;
  // The ticked boxes kill by the new table; the balls the player wrote by hand stay.
  std::vector<std::size_t> ticked;
  for (std::size_t i = 0; i < filterBoxes_.size(); ++i)
    if (filterBoxes_[i]->isChecked()) ticked.push_back(i);
  if (ticked.empty()) return;
  const auto change = board::switchKillFilterTable(board_, ticked, before, table);
  message_->show(fromGbk(board::tableSwitchMessage(change, table)), 10000);
}

void BoardPage::showZodiacCaptions() {
  const auto& table = ctx().tableInUse.table();
  for (int slot = 1; slot <= model::kSlots; ++slot)
    zodiac_[slot - 1]->setText(fromGbk(model::animalName(table.animalOfSlot(slot))));
}

namespace {

// Where the 13 filter group boxes stand: three columns below the board and a
// fourth below the pasted-number box, read column by column in the form's order;
// each group's boxes stand in rows (the counts per row follow the form's order).
struct Column {
  int left, top, width;
};
constexpr Column kColumns[] = {{8, 244, 197}, {211, 244, 222}, {439, 244, 196}, {643, 330, 300}};
struct GroupPlace {
  int column;
  std::vector<int> rows;
};
const GroupPlace kGroupPlaces[] = {
    {0, {2, 5, 5}},     // A分组框2  杀大小尾、尾数
    {0, {4, 5, 5, 3}},  // A分组框6  杀合数
    {0, {2, 3, 3}},     // A分组框10 杀大小、半波
    {1, {4, 4, 2}},     // A分组框11 杀半头
    {1, {5, 5}},        // A分组框3  杀合尾
    {1, {5, 5}},        // A分组框1  杀五行 (号码 / 生肖)
    {2, {4, 4}},        // A分组框9  杀单双、家野、半单双
    {2, {3, 2, 3}},     // A分组框4  杀波色、头数（门数）
    {2, {2, 4}},        // A分组框15 杀阴阳肖、吉凶肖、单双笔画肖
    {3, {4, 7}},        // A分组框8  杀段数、天地肖、前后肖
    {3, {4, 3}},        // A分组框12 杀模三、模四
    {3, {6}},           // A分组框7  杀模六
    {3, {4, 3}},        // A分组框5  杀模七
};
constexpr int kGroupGap = 8, kRowTop = 19, kRowPitch = 22, kBoxHeight = 20, kGroupBottom = 5;
constexpr int kInnerLeft = 6, kCellGap = 3, kRowLabelWidth = 40;

}  // namespace

void BoardPage::buildKillFilters() {
  const auto& groups = board::filterGroups();
  const auto& filters = board::killFilters();
  QFont font = this->font();
  font.setPixelSize(12);
  std::array<int, std::size(kColumns)> columnTop{};
  for (std::size_t c = 0; c < std::size(kColumns); ++c) columnTop[c] = kColumns[c].top;
  std::size_t next = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& place = kGroupPlaces[g];
    auto* box = new QGroupBox(fromGbk(groups[g].caption), this);
    box->setObjectName(fromGbk(groups[g].control));
    box->setFont(font);
    box->setStyleSheet(QStringLiteral("QCheckBox{spacing:3px;}"));
    const int rows = static_cast<int>(place.rows.size());
    const int height = kRowTop + kRowPitch * rows + kGroupBottom;
    const auto& column = kColumns[place.column];
    box->setGeometry(column.left, columnTop[place.column], column.width, height);
    columnTop[place.column] += height + kGroupGap;
    filterGroups_.push_back(box);

    for (int r = 0; r < rows; ++r) {
      int x = kInnerLeft;
      if (groups[g].control == text::gbk("A分组框1")) {
        // The five-element group labels its two rows: numbers, then zodiac animals.
        auto* label = new QLabel(r == 0 ? u8("(号码)") : u8("(生肖)"), box);
        label->setObjectName(r == 0 ? QStringLiteral("A标签1") : QStringLiteral("A标签2"));
        label->setFont(font);
        label->setGeometry(x, kRowTop + kRowPitch * r, kRowLabelWidth, kBoxHeight);
        x += kRowLabelWidth;
      }
      // The boxes of a row share one cell width, so the rows line up.
      std::vector<QCheckBox*> row;
      int cell = 0;
      for (int i = 0; i < place.rows[r]; ++i, ++next) {
        const auto& f = filters[next];
        auto* cb = new QCheckBox(fromGbk(f.caption), box);
        cb->setObjectName(fromGbk(f.control));
        cb->setFont(font);
        cell = std::max(cell, cb->sizeHint().width() + kCellGap);
        connect(cb, &QCheckBox::clicked, this, [this, cb, index = next] {
          QCoreApplication::processEvents();
          // The filter of the table in use at the click.
          board::applyKillFilter(board_, board::killFilters(ctx().tableInUse.table())[index], cb->isChecked());
        });
        connect(cb, &QCheckBox::toggled, this, &BoardPage::noteBoardChanged);
        row.push_back(cb);
        filterBoxes_.push_back(cb);
      }
      for (auto* cb : row) {
        cb->setGeometry(x, kRowTop + kRowPitch * r, cell, kBoxHeight);
        x += cell;
      }
    }
  }
}

void BoardPage::buildPasteGroup() {
  pasteGroup_ = new QGroupBox(u8("杀码、出码"), this);
  pasteGroup_->setObjectName(QStringLiteral("A分组框16"));
  // The radio row stands clear below the group's frame line and title in every
  // look; the box and its button below it.
  pasteGroup_->setGeometry(643, 250, 300, 76);
  killRadio_ = new QRadioButton(u8("杀码"), pasteGroup_);
  killRadio_->setObjectName(QStringLiteral("A单选框_杀码"));
  killRadio_->setGeometry(6, 21, 64, 18);
  killRadio_->setChecked(true);
  keepRadio_ = new QRadioButton(u8("出码"), pasteGroup_);
  keepRadio_->setObjectName(QStringLiteral("A单选框_出码"));
  keepRadio_->setGeometry(76, 21, 64, 18);
  cumulative_ = new QCheckBox(u8("累计"), pasteGroup_);
  cumulative_->setObjectName(QStringLiteral("A选择框_累计"));
  cumulative_->setGeometry(146, 21, 64, 18);
  pasteEdit_ = new WholeLinesEdit(pasteGroup_);
  pasteEdit_->setObjectName(QStringLiteral("A编辑框_杀码出码"));
  pasteEdit_->setPlainText(u8("注意：先把号码(两位数)粘贴到这里，执行杀码或出码后，再去杀其他项，否则会冲突。"));
  pasteEdit_->setGeometry(6, 40, 228, 31);
  pasteEdit_->installEventFilter(this);
  pasteApply_ = new QPushButton(u8("确定"), pasteGroup_);
  pasteApply_->setObjectName(QStringLiteral("A按钮_确定"));
  pasteApply_->setGeometry(240, 40, 50, 31);
  connect(pasteApply_, &QPushButton::clicked, this, &BoardPage::applyPastedNumbers);
}

void WholeLinesEdit::showWholeLines() {
  // What is left over below the last whole line becomes an even margin above
  // and below the text, so no line shows cut in half.
  const int margin = static_cast<int>(document()->documentMargin());
  const int line = fontMetrics().lineSpacing();
  const int room = height() - 2 * frameWidth() - 2 * margin;
  const int lines = std::max(1, room / line);
  const int spare = std::max(0, room - lines * line);
  setViewportMargins(0, spare / 2, 0, spare - spare / 2);
}

void WholeLinesEdit::resizeEvent(QResizeEvent* e) {
  showWholeLines();
  QPlainTextEdit::resizeEvent(e);
}

void WholeLinesEdit::changeEvent(QEvent* e) {
  QPlainTextEdit::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) showWholeLines();
}

bool BoardPage::eventFilter(QObject* watched, QEvent* event) {
  // The pasted-number box grows while it has the focus, painted opaque over
  // the filters below it.
  if (watched == pasteEdit_ && event->type() == QEvent::FocusIn) {
    pasteGroup_->resize(pasteGroup_->width(), 378);
    pasteEdit_->resize(pasteEdit_->width(), 332);
    // The standard look draws the group see-through and needs the fill; a
    // skin paints the group's own rounded panel, around which a fill would
    // show as a square.
    pasteGroup_->setAutoFillBackground(appliedSkin(window()) == 0);
    pasteGroup_->raise();
  } else if (watched == pasteEdit_ && event->type() == QEvent::FocusOut) {
    pasteGroup_->resize(pasteGroup_->width(), 76);
    pasteEdit_->resize(pasteEdit_->width(), 31);
    pasteGroup_->setAutoFillBackground(false);
  }
  return Page::eventFilter(watched, event);
}

void BoardPage::showBall(int n) { balls_[n - 1]->setKilled(board_.ballState(n) == board::BallState::Killed); }

void BoardPage::showZodiac(int slot) {
  auto* b = zodiac_[slot - 1];
  if (b->isChecked() != board_.zodiacChecked(slot)) {
    const QSignalBlocker block(b);
    b->setChecked(board_.zodiacChecked(slot));
  }
  // The caption's colour under the pointer shows whether the slot was marked.
  const auto c = board_.zodiacHoverColour(slot);
  b->setStyleSheet(QStringLiteral("QToolButton:hover{color:#%1;}").arg(c, 6, 16, QChar('0')));
}

void BoardPage::updateLiveCount() {
  QCoreApplication::processEvents();
  board_.updateLiveCount();
  countLabel_->setText(fromGbk(board_.countCaption()));
}

void BoardPage::applyPastedNumbers() {
  QCoreApplication::processEvents();
  const std::string text = toGbkText(pasteEdit_->toPlainText());
  const auto mode = killRadio_->isChecked() ? board::PasteMode::Kill : board::PasteMode::Keep;
  board::applyPastedNumbers(board_, text, mode, cumulative_->isChecked());
}

void BoardPage::keepPastedNumbers(const QString& text) {
  pasteEdit_->setPlainText(text);
  keepRadio_->setChecked(true);
  killRadio_->setChecked(false);
  applyPastedNumbers();
}

void BoardPage::resetBoard() {
  QCoreApplication::processEvents();
  // The buttons are released and shown black again under the pointer.
  for (int slot = 1; slot <= model::kSlots; ++slot) board_.setZodiacMark(slot, false);
  // Clearing a box from here runs none of the filters' own click handling.
  for (auto* cb : filterBoxes_) cb->setChecked(false);
  for (int n = 1; n <= model::kNumbers; ++n) board_.setBallState(n, board::BallState::Live);
}

analysis::BoardChoice BoardPage::boardChoice() const {
  analysis::BoardChoice c;
  c.live = 0;
  for (int n = 1; n <= model::kNumbers; ++n)
    if (board_.ballState(n) == board::BallState::Live) c.live |= analysis::NumberSet{1} << n;
  c.ticked.reserve(filterBoxes_.size());
  for (auto* cb : filterBoxes_) c.ticked.push_back(cb->isChecked());
  return c;
}

void BoardPage::noteBoardChanged() {
  if (boardChangePending_) return;
  boardChangePending_ = true;
  QTimer::singleShot(0, this, [this] {
    boardChangePending_ = false;
    emit boardChoiceChanged(boardChoice());
  });
}

void BoardPage::arrangeByNumber() { arrange(board::Arrangement::Number); }
void BoardPage::arrangeByZodiac() { arrange(board::Arrangement::Zodiac); }

void BoardPage::useArrangement(board::Arrangement a) {
  const auto lefts = board::companionLefts(a, ctx().tableInUse.table());
  copy_->move(lefts.copyButton, copy_->y());
  reset_->move(lefts.resetButton, reset_->y());
  countLabel_->move(lefts.countLabel, countLabel_->y());
  arrange(a);
}

void BoardPage::arrange(board::Arrangement a) {
  arrangement_ = a;
  for (int slot = 1; slot <= model::kSlots; ++slot) {
    const int left = board::columnLeft(board::columnOfSlot(slot, a, ctx().tableInUse.table()));
    zodiac_[slot - 1]->move(left, 10);
    for (int n : model::numbersOfSlot(slot)) balls_[n - 1]->move(left, board::ballTop(n));
  }
}

namespace {

int twoDigitsAtEnd(const QString& name) { return name.right(2).toInt(); }

// "07号 红波 龙 存活": the number (the ball's name ends in it), its wave, its
// animal in the table in use, and whether the ball shows it Live or Killed
// (the ball's "killed" property).
access::Text ballName(const TableInUse& table) {
  return [&table](QWidget* w) {
    const QVariant killed = w->property("killed");
    const int n = twoDigitsAtEnd(w->objectName());
    if (!killed.isValid() || n < 1 || n > model::kNumbers) return QString();
    const auto& t = table.table();
    return QString::fromStdString(text::twoDigits(n)) + u8("号 ") + fromGbk(model::waveName(t.attributes(n).wave)) +
           u8("波 ") + fromGbk(model::animalName(t.zodiacOf(n))) + (killed.toBool() ? u8(" 已杀") : u8(" 存活"));
  };
}

access::Text zodiacName() {
  return [](QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b ? u8("生肖 ") + b->text() : QString();
  };
}

access::Text zodiacDescription() {
  return [](QWidget* w) {
    QStringList numbers;
    for (int n : model::numbersOfSlot(twoDigitsAtEnd(w->objectName())))
      numbers << QString::fromStdString(text::twoDigits(n));
    return u8("按下杀掉、再按恢复这些号码：") + numbers.join(QLatin1Char(' '));
  };
}

}  // namespace

access::PageRules BoardPage::accessRules() const {
  using access::fixed;
  return {objectName(),
          {
              {QStringLiteral("H\\d\\d"), ballName(ctx().tableInUse), fixed(u8("按下杀掉或恢复这个号码"))},
              {u8("肖\\d\\d"), zodiacName(), zodiacDescription()},
              {u8("A编辑框_杀码出码"), fixed(u8("杀码出码的号码")),
               fixed(u8("粘贴两位数的号码，选好杀码或出码后按确定"))},
              {u8("A超文本浏览框.*"), fixed(u8("首页网页")), {}},
          },
          // The balls and the zodiac buttons above them form one grid.
          u8("H\\d\\d|肖\\d\\d")};
}

}  // namespace corvanta::ui
