/*
 * Shared pieces of the analysis tabs: the base tab's picture grab and button row, a table tab that
 * rebuilds its analysis table on every copy or CSV request, and helpers for the scope name and a
 * preset table view.
 */
#include "ui/analysis/AnalysisTab.h"

#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "ui/analysis/AnalysisModels.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

QImage AnalysisTab::pictureImage() const {
  QWidget* shown = picture();
  // The grab renders the widget as it is laid out; a tab without a picture gives a null image.
  return shown ? shown->grab().toImage() : QImage();
}

// The tab must already have a layout, since the row is appended below everything else in it.
void AnalysisTab::addButtonRow(QWidget* row) { layout()->addWidget(row); }

AnalysisTableTab::AnalysisTableTab(analysis::TableId table, QWidget* parent)
    : AnalysisTab(parent), analysis_(std::make_shared<analysis::Analysis>()), table_(table) {}

QString AnalysisTableTab::tableText() const {
  // The table is built anew from the current analysis on each call.
  return fromGbkText(analysis::tabText(analysis::buildTable(*analysis_, table_)));
}

std::string AnalysisTableTab::tableCsv(const std::string& title) const {
  return analysis::csvText(analysis::buildTable(*analysis_, table_), title);
}

QString scopeName(analysis::Scope scope) { return scope == analysis::Scope::Special ? u8("特码") : u8("全部七码"); }

QTableView* tableView(QWidget* parent, const char* objectName, QAbstractItemModel* model, bool sortable) {
  auto* view = new QTableView(parent);
  view->setObjectName(u8(objectName));
  if (sortable) {
    // The proxy is parented to the view and goes with it; it sorts by SortRole, which the model
    // has to answer.
    auto* proxy = new QSortFilterProxyModel(view);
    proxy->setSourceModel(model);
    proxy->setSortRole(TextTableModel::SortRole);
    view->setModel(proxy);
    view->setSortingEnabled(true);
    view->sortByColumn(-1, Qt::AscendingOrder);  // the core's order until a header is clicked
  } else {
    view->setModel(model);
  }
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->setVisible(false);
  view->verticalHeader()->setDefaultSectionSize(24);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

}  // namespace corvanta::ui
