#include "ui/board/TipBalloon.h"

#include <QRegularExpression>

#include "ui/platform/Gbk.h"

namespace corvanta::ui {

TipBalloon::TipBalloon(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("A气球提示框1"));
}

void TipBalloon::setTip(QWidget* target, const std::string& gbkText, int /*icon*/) {
  if (!target) return;
  if (!tips_.contains(target))
    connect(target, &QObject::destroyed, this, [this, target] { tips_.remove(target); });
  tips_[target] = gbkText;
  target->setToolTip(renderHtml(fromGbk(gbkText)));
}

std::string TipBalloon::tipText(const QWidget* target) const { return tips_.value(target); }

QString TipBalloon::renderHtml(const QString& tip) {
  // Tags the tips use; anything else that looks like markup is shown as text.
  static const QRegularExpression tag(
      QStringLiteral(R"(\G<(?:(/?font(?:\s[^<>]*)?)|(br\s*/?)|hr(?:\s+color\s*=\s*["']?([#\w]+)["']?)?\s*)>)"),
      QRegularExpression::CaseInsensitiveOption);
  QString out;
  out.reserve(tip.size() * 2);
  for (qsizetype i = 0; i < tip.size();) {
    const QChar c = tip[i];
    if (c == u'<') {
      const auto m = tag.match(tip, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      if (m.hasMatch()) {
        if (!m.captured(1).isEmpty()) {
          out += u'<' + m.captured(1) + u'>';
        } else if (!m.captured(2).isEmpty()) {
          out += QStringLiteral("<br>");
        } else {
          // A rule in its colour: a one-pixel table row of that colour spans the tip.
          const QString colour = m.captured(3).isEmpty() ? QStringLiteral("gray") : m.captured(3);
          out += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                                "style=\"margin-top:4px; margin-bottom:4px;\"><tr><td bgcolor=\"%1\" "
                                "height=\"1\" style=\"font-size:1px;\">&nbsp;</td></tr></table>")
                     .arg(colour.toHtmlEscaped());
        }
        i += m.capturedLength();
        continue;
      }
      out += QStringLiteral("&lt;");
    } else if (c == u'>') {
      out += QStringLiteral("&gt;");
    } else if (c == u'&') {
      out += QStringLiteral("&amp;");
    } else {
      out += c;
    }
    ++i;
  }
  return QStringLiteral("<div style=\"white-space:pre; font-family:'WenQuanYi Zen Hei Mono', monospace;\">") +
         out + QStringLiteral("</div>");
}

}  // namespace corvanta::ui
