#pragma once
// A record grid on screen: a table view over a RecordTableModel whose column 5
// draws the ball picture centred in its cell.
#include <QTableView>

#include "ui/records/RecordTableModel.h"

namespace corvanta::ui {

class RecordGridView : public QTableView {
  Q_OBJECT
 public:
  RecordGridView(const QString& objectName, QWidget* parent);
  RecordTableModel* records() const { return model_; }
  // Column widths of the record columns.
  void setUpColumns();
  // Makes the last row's first cell current, which scrolls it into view.
  void showLastRow();

 private:
  RecordTableModel* model_;
};

}  // namespace corvanta::ui
