#pragma once
// The number table the pages use: the one 号码表年份 gives on the clock's date
// (2018, or the current lunar year, the default). It follows the option at once
// and the date whenever refresh() runs (the window's board refresh), so the
// table changes at the lunar new year while the program runs. This is the one
// place that decides the table: every page asks it.
#include <QObject>
#include <QString>
#include <string>

#include "model/NumberModel.h"
#include "ui/base/LiveOptions.h"
#include "ui/platform/Platform.h"

namespace corvanta::ui {

class TableInUse : public QObject {
  Q_OBJECT
 public:
  TableInUse(const LiveOptions& options, const Platform& platform);

  const model::NumberTable& table() const { return *table_; }
  int year() const { return table_->year(); }
  bool isStandard() const { return year() == model::kTableYear; }
  // "2025年（蛇年）号码表".
  QString name() const;
  // The window's caption with the table: "Corvanta2018" for the standard
  // table, else "Corvanta2018 2025年（蛇年）号码表" (GBK). The texts that
  // carry the table (the board's copy, the statistics export) put it in.
  std::string caption() const;
  // Whether the table is that of the lunar year of the clock's date (true
  // without a clock).
  bool isCurrentYear() const { return current_; }
  // The window title: the caption, with the table's name when the table is not
  // the current lunar year's (2018 chosen in a later year).
  QString windowTitle() const;

  // Looks at the option and the date again; tells the listeners when the table changed.
  void refresh();

 signals:
  // The table or its being the current year's changed; `before` is the table
  // used until now (the same table when only the year around it moved on).
  void changed(const model::NumberTable& table, const model::NumberTable& before);

 private:
  const LiveOptions& options_;
  const Platform& platform_;
  const model::NumberTable* table_ = &model::standardTable();
  bool current_ = true;
};

}  // namespace corvanta::ui
