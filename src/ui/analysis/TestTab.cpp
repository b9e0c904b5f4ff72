/*
 * Lists the analysis's chi-square tests with each verdict cell tinted by its verdict, the overall
 * verdict in a label under the table, the selected test's sentence under that, and a note on how
 * the tests are counted. When the current row changes, the sentence is rebuilt from the test in
 * the analysis, not from the hidden sentence column. showAnalysis selects row 0, so a sentence is
 * shown at once. A delegate draws the selected row as two lines instead of a fill, so the verdict
 * tints stay visible.
 */
#include "ui/analysis/TestTab.h"

#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/analysis/AnalysisModels.h"
#include "ui/analysis/VerdictLook.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

// 检验对象, 卡方值, 自由度, p值, 结论, 说明, 合并校正p值.
enum TestColumn { kVerdictColumn = 4, kSentenceColumn = 5, kAdjustedColumn = 6 };

// Draws a selected row of the tests with a frame instead of a filled
// background, so that its verdict tint stays visible in every skin and the
// row does not look like a second header.
class FramedSelection : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    const bool selected = o.state.testFlag(QStyle::State_Selected);
    // With the selected and focus flags cleared, the base class paints the cell as unselected,
    // with its own text colour and no focus frame.
    o.state.setFlag(QStyle::State_Selected, false);
    o.state.setFlag(QStyle::State_HasFocus, false);
    // The view has already filled a selected row in the selection colour: cover it with the cell's own background.
    const QColor own = index.data(Qt::BackgroundRole).value<QColor>();
    const bool alternate = o.features.testFlag(QStyleOptionViewItem::Alternate);
    // If the cell has no background of its own, the fill is the palette's plain or alternate base,
    // matching the row's stripe.
    painter->fillRect(o.rect,
                      own.isValid() ? own : o.palette.color(alternate ? QPalette::AlternateBase : QPalette::Base));
    QStyledItemDelegate::paint(painter, o, index);
    if (!selected) return;
    painter->save();
    painter->setPen(QPen(o.palette.color(QPalette::Highlight), 2));
    // Inset one pixel top and bottom so the 2-pixel lines stay inside the row and do not merge
    // with the next row's lines.
    const QRect r = o.rect.adjusted(0, 1, 0, -1);
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
  }
};

}  // namespace

TestTab::TestTab(QWidget* parent) : AnalysisTableTab(analysis::TableId::Tests, parent) {
  auto* l = new QVBoxLayout(this);
  model_ = new TextTableModel(this);
  // Only the verdict column is tinted, chosen from the verdict name in the cell's text; the text
  // colour stays the default.
  model_->setCellColours([](int, int column, const QString& text) -> std::pair<QColor, QColor> {
    if (column != kVerdictColumn) return {};
    return {verdictColour(verdictOfName(text)), {}};
  });
  view_ = tableView(this, "走势分析_检验表", model_, false);
  // Together with single selection below, exactly one whole row is current, and that row picks the
  // sentence shown.
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setItemDelegate(new FramedSelection(view_));
  overall_ = new QLabel(this);
  overall_->setObjectName(u8("走势分析_综合结论"));
  overall_->setWordWrap(true);
  overall_->setStyleSheet(QStringLiteral("font-size:11pt; padding:6px; border:1px solid #c8d0dc;"));
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  sentence_ = new QLabel(this);
  sentence_->setObjectName(u8("走势分析_检验结论"));
  sentence_->setWordWrap(true);
  sentence_->setStyleSheet(
      QStringLiteral("font-size:11pt; padding:6px; background:#f4f7fb; border:1px solid #c8d0dc;"));
  note_ = new QLabel(this);
  note_->setObjectName(u8("走势分析_检验说明"));
  note_->setWordWrap(true);
  l->addWidget(view_, 1);
  l->addWidget(overall_);
  l->addWidget(sentence_);
  l->addWidget(note_);
  // currentRowChanged also fires when the user moves with the keys, so the sentence follows the
  // keyboard as well as clicks.
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { showTestSentence(current.row()); });
}

void TestTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& analysis) {
  AnalysisTableTab::showAnalysis(analysis);
  const analysis::Analysis& a = *analysis;
  model_->setTable(analysis::buildTable(a, analysis::TableId::Tests));
  // The adjusted column is shown again on each new table, so it always appears whatever the view
  // held before.
  view_->setColumnHidden(kSentenceColumn, true);  // the sentence is shown below the table
  view_->setColumnHidden(kAdjustedColumn, false);
  view_->selectRow(0);
  // Set directly as well: selectRow need not change the current row, so currentRowChanged need not
  // fire.
  showTestSentence(0);
  overall_->setText(
      fromGbk(analysis::overallSentence(a)).toHtmlEscaped().prepend(u8("<b>")).replace(u8("："), u8("：</b>")));
  // This replaces the style sheet set in the constructor, so the border and padding come from
  // verdictStyle from then on.
  overall_->setStyleSheet(verdictStyle(a.overall.verdict, 11, 6));
  // The extra sentence about the 48/42 correction is added only for the all-seven scope.
  note_->setText(u8("卡方检验把每一类的出现次数与公平开奖时的期望次数相比：p值是公平开奖下出现至少这么大偏差的机会，"
                    "p值不小于0.05即与公平开奖相符。期望次数把每一期自己的机会加起来：号码只算那一期能开出的，"
                    "生肖和五行按那一期所在农历年的号码表（特码用记录里自己的特肖和五行）。"
                    "合并校正p值按Holm方法把各项检验合起来，综合结论以它为准。") +
                 (a.scope == analysis::Scope::AllSeven
                      ? u8("全部七码时同一期的七个号码互不重复，卡方值已乘以48/42加以修正。")
                      : QString()));
}

void TestTab::showTestSentence(int row) {
  const analysis::Analysis& a = *analysis_;
  // -1 arrives when the current index is cleared, for example by a model reset; the label is then
  // hidden rather than left empty.
  if (row < 0 || row >= static_cast<int>(a.tests.size())) {
    // The last row is the overall verdict, shown above.
    sentence_->clear();
    sentence_->setVisible(false);
    return;
  }
  sentence_->setVisible(true);
  const auto& test = a.tests[static_cast<std::size_t>(row)];
  // Subject and sentence are both escaped before they are put into the markup, so any < or & in
  // them shows as text.
  sentence_->setText(u8("<b>%1：</b>%2")
                         .arg(fromGbk(test.subject).toHtmlEscaped(),
                              fromGbk(analysis::verdictSentence(test.result, a.drawCount())).toHtmlEscaped()));
}

}  // namespace corvanta::ui
