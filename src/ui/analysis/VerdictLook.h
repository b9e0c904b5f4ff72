#pragma once
// How the analysis window shows a verdict: one tint per verdict for the
// sentences and table cells that carry it, and the tints of the p-values
// under the significance level in the backtests' tables.
#include <QColor>
#include <QString>

#include "analysis/DrawAnalysis.h"

namespace corvanta::ui {

// 相符 green, 不相符 orange, 样本不足 grey.
QColor verdictColour(analysis::Verdict verdict);
// The verdict whose name (相符, 不相符, 样本不足) a table cell shows.
analysis::Verdict verdictOfName(const QString& name);
// A sentence box of `pointSize` and `padding`, filled with `background`.
QString sentenceStyle(const QColor& background, int pointSize = 10, int padding = 4);
inline QString verdictStyle(analysis::Verdict verdict, int pointSize = 10, int padding = 4) {
  return sentenceStyle(verdictColour(verdict), pointSize, padding);
}
// A sentence with no verdict to carry.
inline const QColor kPlainSentence{244, 247, 251};

// The text of a tinted cell, readable on the tints in every skin.
inline const QColor kTintedCellText{32, 32, 32};
// A p-value under the significance level on its own, and an adjusted one
// (which the verdict goes by), more strongly.
inline const QColor kSignificantTint{255, 236, 214};
inline const QColor kAdjustedSignificantTint{255, 205, 170};

}  // namespace corvanta::ui
