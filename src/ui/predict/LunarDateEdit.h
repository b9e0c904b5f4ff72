#pragma once
// A date control that shows the Gregorian date (editable, with a calendar
// pop-up) and beside it the Chinese lunar date of that day.
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QWidget>

namespace corvanta::ui {

class LunarDateEdit : public QWidget {
  Q_OBJECT
 public:
  LunarDateEdit(const QString& objectName, QWidget* parent);

  QDate date() const;
  void setDate(const QDate& date);
  // Moves the date by n days, across month and year ends.
  void stepDays(int n);
  // The lunar date shown, e.g. "戊戌(狗)年正月初一".
  QString lunarText() const;
  QDateEdit* dateEdit() const { return edit_; }

  // The range of dates the control accepts.
  static QDate earliest();
  static QDate latest();

 signals:
  void dateChanged(const QDate& date);

 private:
  void showLunar();
  void roomForMonthArrow();

  QDateEdit* edit_;
  QLabel* lunar_;
};

}  // namespace corvanta::ui
