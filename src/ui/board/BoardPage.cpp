#include "ui/board/BoardPage.h"

#include <QCoreApplication>
#include <QPainter>

#include "model/NumberModel.h"
#include "text/Gbk.h"
#include "ui/app/Artwork.h"
#include "ui/platform/Gbk.h"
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

BoardPage::BoardPage(MainWindow& window) : Page(window, QStringLiteral("挑码页")) {
  for (int slot = 1; slot <= model::kSlots; ++slot) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("肖") + QString::fromStdString(text::twoDigits(slot)));
    b->setCheckable(true);
    b->setText(fromGbk(model::animalName(model::animalOfSlot(slot))));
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

  board_.setBallObserver([this](int n) { showBall(n); });
  board_.setZodiacObserver([this](int slot) { showZodiac(slot); });
  arrange(board::Arrangement::Number);
}

void BoardPage::showBall(int n) {
  balls_[n - 1]->setKilled(board_.ballState(n) == board::BallState::Killed);
}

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

// The kill-filter and tip work fills these in.
void BoardPage::registerTips() {}
void BoardPage::applyPastedNumbers() {}

void BoardPage::arrangeByNumber() { arrange(board::Arrangement::Number); }
void BoardPage::arrangeByZodiac() { arrange(board::Arrangement::Zodiac); }

void BoardPage::useArrangement(board::Arrangement a) {
  const bool zodiac = a == board::Arrangement::Zodiac;
  copy_->move(zodiac ? 20 : 282, copy_->y());
  reset_->move(zodiac ? 156 : 418, reset_->y());
  countLabel_->move(zodiac ? 272 : 104, countLabel_->y());
  arrange(a);
}

void BoardPage::arrange(board::Arrangement a) {
  arrangement_ = a;
  for (int slot = 1; slot <= model::kSlots; ++slot) {
    const int left = board::columnLeft(board::columnOfSlot(slot, a));
    zodiac_[slot - 1]->move(left, 10);
    for (int n : model::numbersOfSlot(slot)) balls_[n - 1]->move(left, board::ballTop(n));
  }
}

}  // namespace corvanta::ui
