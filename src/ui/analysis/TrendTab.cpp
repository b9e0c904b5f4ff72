/*
 * Shows an analysis's trend grid in a compact table view with a small font, narrow columns and
 * fixed draw and date column widths, and exports the grid as text, CSV or one full image. The
 * constructor wires the view to a TrendModel. showAnalysis keeps the shared analysis, hands it to
 * the model and scrolls to the latest row. tableText and tableCsv run the static textOf and csvOf
 * on the kept analysis. That analysis starts default-constructed, so both work before any
 * showAnalysis.
 */
#include "ui/analysis/TrendTab.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/AnalysisTables.h"
#include "ui/analysis/AnalysisModels.h"

namespace corvanta::ui {
namespace {

constexpr int kDrawColumn = TrendModel::kDrawColumn, kDateColumn = TrendModel::kDateColumn;
constexpr int kDrawWidth = 64, kDateWidth = 72;

}  // namespace

TrendTab::TrendTab(QWidget* parent) : AnalysisTab(parent), analysis_(std::make_shared<analysis::Analysis>()) {
  auto* l = new QVBoxLayout(this);
  model_ = new TrendModel(this);
  view_ = tableView(this, "走势分析_走势表", model_, false);
  view_->setAlternatingRowColors(false);
  view_->horizontalHeader()->setStretchLastSection(false);
  view_->horizontalHeader()->setDefaultSectionSize(28);
  view_->setTextElideMode(Qt::ElideNone);
  view_->horizontalHeader()->setMinimumSectionSize(20);
  view_->verticalHeader()->setDefaultSectionSize(20);
  view_->setColumnWidth(kDrawColumn, kDrawWidth);
  view_->setColumnWidth(kDateColumn, kDateWidth);
  QFont small = view_->font();
  small.setPointSize(8);
  view_->setFont(small);
  view_->setShowGrid(true);
  l->addWidget(view_, 1);
}

void TrendTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) {
  analysis_ = a;
  model_->setAnalysis(a);
  // The draw and date columns get their fixed widths again after the model has taken the new
  // analysis, as in the constructor.
  view_->setColumnWidth(kDrawColumn, kDrawWidth);
  view_->setColumnWidth(kDateColumn, kDateWidth);
  // The last rows are the latest draws, so the view opens on them.
  view_->scrollToBottom();
}

QString TrendTab::textOf(const analysis::Analysis& a) {
  return QString::fromStdString(analysis::trendTabTextUtf8(a, "\n"));
}

std::string TrendTab::csvOf(const analysis::Analysis& a, const std::string& title) {
  return analysis::trendCsvText(a, title);
}

QString TrendTab::tableText() const { return textOf(*analysis_); }

std::string TrendTab::tableCsv(const std::string& title) const { return csvOf(*analysis_, title); }

QWidget* TrendTab::picture() const { return view_; }

// A view of its own as wide as all the grid's columns and as tall as its rows
// (the latest ones when that would pass the largest picture a viewer opens well).
QImage TrendTab::pictureImage() const {
  // Caps the image height in pixels. With 20-pixel rows, a 24-pixel header and a 1-pixel frame,
  // 1000 draws would need 2 + 24 + 20000 = 20026, so the height becomes 16000.
  constexpr int kTallest = 16000;
  QTableView view;
  view.setModel(view_->model());
  view.setFont(view_->font());
  view.setShowGrid(true);
  view.setTextElideMode(Qt::ElideNone);
  // With no row header, the image width is just the frame plus the columns.
  view.verticalHeader()->setVisible(false);
  view.verticalHeader()->setDefaultSectionSize(view_->verticalHeader()->defaultSectionSize());
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Each column copies the on-screen view's width, so the picture matches what is shown. The width
  // adds up the frame on both sides plus every column.
  int width = 2 * view.frameWidth();
  for (int c = 0; c < view.model()->columnCount(); ++c) {
    view.setColumnWidth(c, view_->columnWidth(c));
    width += view_->columnWidth(c);
  }
  const int header = view_->horizontalHeader()->height();
  view.horizontalHeader()->setFixedHeight(header);
  const int rows = view.model()->rowCount();
  const int height =
      std::min(kTallest, 2 * view.frameWidth() + header + rows * view.verticalHeader()->defaultSectionSize());
  view.resize(width, height);
  // When the cap cuts rows off, this keeps the latest draws in the picture and drops the earliest.
  view.scrollToBottom();
  return view.grab().toImage();
}

}  // namespace corvanta::ui
