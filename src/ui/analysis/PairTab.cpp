#include "ui/analysis/PairTab.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "model/NumberModel.h"
#include "ui/analysis/AnalysisModels.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

PairTab::PairTab(QWidget* parent) : AnalysisTableTab(analysis::TableId::Pairs, parent) {
  auto* l = new QVBoxLayout(this);
  model_ = new TextTableModel(this);
  view_ = tableView(this, "走势分析_同出表", model_, false);
  note_ = new QLabel(this);
  note_->setObjectName(u8("走势分析_同出说明"));
  note_->setWordWrap(true);
  l->addWidget(view_, 1);
  l->addWidget(note_);
}

void PairTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& analysis) {
  AnalysisTableTab::showAnalysis(analysis);
  const analysis::Analysis& a = *analysis;
  model_->setTable(analysis::buildTable(a, analysis::TableId::Pairs));
  // 7*6 / (49*48) = 1/56 holds only for draws of all 49 numbers; in a range
  // that also holds smaller draws the figure is that of the pairs every draw
  // could hold, and the table gives each pair its own expectation.
  const bool mixed = !a.spans.empty() && !(a.spans.size() == 1 && a.spans[0].top == model::kNumbers);
  QString pairs =
      (mixed ? u8("49个号码的开奖中，任意两个号码在同一期七个号码中同时出现的机会是1/56，号码较少的开奖中机会更大。"
                  "这段记录中每期都能开出的两个号码，期望同出次数是%1；其余号码对的期望见表中各行。")
             : u8("任意两个号码在同一期七个号码中同时出现的机会是1/56，这段记录中每对号码的期望同出次数是%1。"))
          .arg(a.expectedPerPair, 0, 'f', 2) +
      u8("号码对共有1176对，即使开奖完全公平，也总有一些号码对同出得比期望多，这并不说明它们以后会一起出现。");
  if (a.pairsTiedBeyond > 0 && !a.pairs.empty())
    pairs += u8("另有%1对号码也同出%2次，未列出。").arg(a.pairsTiedBeyond).arg(a.pairs.back().count);
  note_->setText(pairs);
}

}  // namespace corvanta::ui
