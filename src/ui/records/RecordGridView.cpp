/*
 * Shows a record grid as a read-only, single-selection table over its own RecordTableModel, with
 * fixed 38-pixel rows and the column widths from the records column table. A delegate on the
 * picture column draws each cell's picture centred in the cell instead of beside the text.
 */
#include "ui/records/RecordGridView.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyledItemDelegate>

namespace corvanta::ui {
namespace {

// Draws the cell as usual, but the picture centred instead of at the left.
class CentredPictureDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Clearing the decoration here makes the base class lay out and paint the cell without its icon,
  // so paint() can place the picture itself.
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    o->features &= ~QStyleOptionViewItem::HasDecoration;
    o->icon = QIcon();
  }

 public:
  // Background, selection and any text come from the base paint, and the DecorationRole picture is
  // then drawn at the cell's centre. For a 60 by 38 cell and a 30 by 30 picture it lands 15 pixels
  // in and 4 pixels down. A cell with no pixmap keeps only what the base paint drew.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    const QVariant picture = index.data(Qt::DecorationRole);
    if (!picture.canConvert<QPixmap>()) return;
    const QPixmap pm = picture.value<QPixmap>();
    const QRect r = option.rect;
    p->drawPixmap(r.x() + (r.width() - pm.width()) / 2, r.y() + (r.height() - pm.height()) / 2, pm);
  }
};

}  // namespace

RecordGridView::RecordGridView(const QString& objectName, QWidget* parent)
    : QTableView(parent), model_(new RecordTableModel(this)) {
  setObjectName(objectName);
  setModel(model_);
  setItemDelegateForColumn(records::kPictureColumn, new CentredPictureDelegate(this));
  verticalHeader()->hide();
  // RecordsPage::applyFontSize raises this default height when the font needs more room.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(38);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  setUpColumns();
}

void RecordGridView::setUpColumns() {
  const auto& columns = records::recordColumns();
  // Widths are taken by position, so only the columns the model currently shows (8 or 19) are
  // sized.
  for (int c = 0; c < model_->columnCount(); ++c) setColumnWidth(c, columns[static_cast<std::size_t>(c)].width);
}

void RecordGridView::showLastRow() {
  // An empty grid gets no current cell.
  if (model_->rowCount() == 0) return;
  const QModelIndex last = model_->index(model_->rowCount() - 1, 0);
  setCurrentIndex(last);
  scrollTo(last);
}

}  // namespace corvanta::ui
