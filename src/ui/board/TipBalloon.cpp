#include "ui/board/TipBalloon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include "ui/platform/Gbk.h"

namespace corvanta::ui {

TipBalloon::TipBalloon(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("A气球提示框1")); }

namespace {
// How long a tip stays while the pointer rests on its control.
constexpr int kShownMs = 10000;
// The gap between a tip and its control.
constexpr int kGap = 4;
}  // namespace

void TipBalloon::setTip(QWidget* target, const std::string& gbkText, int /*icon*/) {
  if (!target) return;
  if (!tips_.contains(target)) {
    connect(target, &QObject::destroyed, this, [this, target] { tips_.remove(target); });
    target->installEventFilter(this);
  }
  tips_[target] = gbkText;
  // The text stays the control's tool tip too (what accessibility tools read);
  // the balloon below is what shows it.
  target->setToolTip(renderHtml(fromGbk(gbkText)));
}

QLabel* TipBalloon::shownTip() const { return window_ && window_->isVisible() ? window_.data() : nullptr; }

QRect TipBalloon::placeTip(const QWidget* target, const QPoint& globalPos, const QSize& size) {
  const QRect control(target->mapToGlobal(QPoint(0, 0)), target->size());
  const QScreen* screen = target->screen();
  const QRect room =
      screen ? screen->availableGeometry() : QRect(control.topLeft() - QPoint(2000, 2000), QSize(4000, 4000));
  QRect tip(QPoint(globalPos.x(), control.top() - kGap - size.height()), size);
  if (tip.top() < room.top()) tip.moveTop(control.bottom() + 1 + kGap);
  if (tip.right() > room.right()) tip.moveRight(room.right());
  if (tip.left() < room.left()) tip.moveLeft(room.left());
  return tip;
}

void TipBalloon::showTip(QWidget* target, const QPoint& globalPos) {
  if (!target || !tips_.contains(target)) return;
  QWidget* top = target->window();
  if (!window_ || window_->parentWidget() != top) {
    delete window_.data();
    // A child of the target's window so that window's look (its skin) reaches
    // it; the flags make it a tip window of its own that no input goes to.
    window_ = new QLabel(top, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                  Qt::WindowDoesNotAcceptFocus);
    window_->setObjectName(QStringLiteral("tipBalloon"));
    window_->setAttribute(Qt::WA_TransparentForMouseEvents);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setTextFormat(Qt::RichText);
    window_->setForegroundRole(QPalette::ToolTipText);
    window_->setBackgroundRole(QPalette::ToolTipBase);
    window_->setAutoFillBackground(true);
    window_->setFrameStyle(QFrame::Box | QFrame::Plain);
    window_->setMargin(3);
    auto* timer = new QTimer(window_);
    timer->setObjectName(QStringLiteral("tipTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &TipBalloon::hideTip);
  }
  window_->setText(target->toolTip());
  window_->adjustSize();
  window_->setGeometry(placeTip(target, globalPos, window_->sizeHint()));
  shownFor_ = target;
  // While the tip shows, any press, wheel turn or key anywhere ends it.
  QCoreApplication::instance()->installEventFilter(this);
  window_->show();
  window_->raise();
  window_->findChild<QTimer*>(QStringLiteral("tipTimer"))->start(kShownMs);
}

void TipBalloon::hideTip() {
  shownFor_ = nullptr;
  QCoreApplication::instance()->removeEventFilter(this);
  if (window_) window_->hide();
}

bool TipBalloon::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip:
      // The balloon replaces the toolkit's tip, which would take the clicks.
      if (watched->isWidgetType() && tips_.contains(static_cast<QWidget*>(watched))) {
        showTip(static_cast<QWidget*>(watched), static_cast<QHelpEvent*>(event)->globalPos());
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      // Never taken: the press or turn goes on to where it was meant to.
      if (shownFor_) hideTip();
      break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
      if (shownFor_ && watched == shownFor_) hideTip();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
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
          out += QStringLiteral(
                     "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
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
  return QStringLiteral("<div style=\"white-space:pre; font-family:'WenQuanYi Zen Hei Mono', monospace;\">") + out +
         QStringLiteral("</div>");
}

}  // namespace corvanta::ui
