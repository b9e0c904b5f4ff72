#include "ui/predict/LunarDateEdit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

#include "predict/LunarDate.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

QDate LunarDateEdit::earliest() { return QDate(1900, 1, 1); }
QDate LunarDateEdit::latest() { return QDate(2100, 12, 31); }

LunarDateEdit::LunarDateEdit(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  edit_ = new QDateEdit(this);
  edit_->setObjectName(objectName + QStringLiteral("_公历"));
  edit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit_->setCalendarPopup(true);
  edit_->setDateRange(earliest(), latest());
  edit_->setDate(QDate(2018, 1, 1));
  edit_->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
  // Room for all six week rows and the month and year buttons in every skin.
  edit_->calendarWidget()->setMinimumSize(300, 200);
  edit_->setFixedWidth(116);
  roomForMonthArrow();
  layout->addWidget(edit_);

  lunar_ = new QLabel(this);
  lunar_->setObjectName(objectName + QStringLiteral("_农历"));
  lunar_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  lunar_->setStyleSheet(QStringLiteral("color:#8b1a1a;"));
  layout->addWidget(lunar_, 1);

  connect(edit_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    showLunar();
    emit dateChanged(d);
  });
  showLunar();
}

QDate LunarDateEdit::date() const { return edit_->date(); }

void LunarDateEdit::setDate(const QDate& date) {
  edit_->setDate(date);
  showLunar();
}

void LunarDateEdit::stepDays(int n) {
  const QDate d = edit_->date();
  const auto moved = predict::addDays({d.year(), d.month(), d.day()}, n);
  setDate(QDate(moved.year, moved.month, moved.day));
}

QString LunarDateEdit::lunarText() const { return lunar_->text(); }

void LunarDateEdit::roomForMonthArrow() {
  // The month button opens a menu; its arrow is drawn in the button's right
  // corner. The button is made wide enough for the longest month name and the
  // arrow beside it, so the arrow never runs into the name's last character.
  QCalendarWidget* calendar = edit_->calendarWidget();
  auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  if (!month) return;
  int widest = 0;
  for (int m = 1; m <= 12; ++m)
    widest = std::max(widest, month->fontMetrics().horizontalAdvance(calendar->locale().standaloneMonthName(m)));
  month->setMinimumWidth(widest + 30);
}

void LunarDateEdit::showLunar() {
  const QDate d = edit_->date();
  predict::LunarDate l;
  if (predict::lunarDate({d.year(), d.month(), d.day()}, l)) {
    lunar_->setText(fromGbk(predict::lunarDateText(l)));
  } else {
    lunar_->clear();
  }
}

}  // namespace corvanta::ui
