/*
 * Maps each verdict to its tint and a shown verdict name back to its verdict, and builds the style
 * sheet of a tinted sentence box.
 */
#include "ui/analysis/VerdictLook.h"

#include "ui/platform/Gbk.h"

namespace corvanta::ui {

QColor verdictColour(analysis::Verdict verdict) {
  switch (verdict) {
    case analysis::Verdict::Consistent: return {214, 240, 214};
    case analysis::Verdict::Inconsistent: return {255, 222, 200};
    case analysis::Verdict::TooFewDraws: break;
  }
  // TooFewDraws, and any value the switch does not name, gets the grey tint.
  return {232, 232, 232};
}

// Only the two named verdicts are compared with their GBK-decoded names. Any other text, including
// 样本不足 or a blank cell, gives TooFewDraws.
analysis::Verdict verdictOfName(const QString& name) {
  for (const auto v : {analysis::Verdict::Consistent, analysis::Verdict::Inconsistent})
    if (name == fromGbk(analysis::verdictName(v))) return v;
  return analysis::Verdict::TooFewDraws;
}

QString sentenceStyle(const QColor& background, int pointSize, int padding) {
  return QStringLiteral("font-size:%1pt; padding:%2px; border:1px solid #c8d0dc; color:#202020; background:%3;")
      .arg(pointSize)
      .arg(padding)
      .arg(background.name());
}

}  // namespace corvanta::ui
