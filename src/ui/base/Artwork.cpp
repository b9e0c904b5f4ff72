/*
 * Draws the program's pictures with QPainter onto transparent pixmaps: balls coloured by their
 * number's wave, the grey crossed ball, the nine navigation buttons, the window background and the
 * minimise and close buttons. The balls, the killed ball and the background are each drawn once,
 * on first use, into function-local statics and handed out by reference, so every caller shares
 * one copy that lives until the program ends. Navigation and window buttons are drawn afresh on
 * each call and returned by value. ball() takes a number's wave from model::attributes and its
 * label from text::twoDigits.
 */
#include "ui/base/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::ui::artwork {
namespace {

// The gray after the switch is reached only for a value outside the three enumerators.
QColor waveColour(model::Wave w) {
  switch (w) {
    case model::Wave::Red: return QColor(0xd6, 0x2b, 0x2b);
    case model::Wave::Blue: return QColor(0x1f, 0x5f, 0xc8);
    case model::Wave::Green: return QColor(0x1d, 0x9a, 0x48);
  }
  return Qt::gray;
}

// Paints a radial gradient from a lightened base at the upper left to a darkened rim, lit
// off-centre at (13, 11) so the ball looks round. A live ball gets a white disc with the label
// centred in it; a killed ball gets a grey cross instead, and its label is not drawn.
QPixmap drawBall(const QColor& base, const QString& label, bool killed) {
  QPixmap pm(36, 36);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QRadialGradient g(QPointF(13, 11), 24);
  g.setColorAt(0, base.lighter(165));
  g.setColorAt(0.55, base);
  g.setColorAt(1, base.darker(160));
  p.setPen(QPen(base.darker(200), 1));
  p.setBrush(g);
  p.drawEllipse(QRectF(1.5, 1.5, 33, 33));
  if (!killed) {
    // A white disc carries the number, as on a real draw ball.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QRectF(8, 8, 20, 20));
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(base.darker(130));
    p.drawText(QRectF(8, 8, 20, 20), Qt::AlignCenter, label);
  } else {
    QPen cross(QColor(90, 90, 90), 3.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(cross);
    p.drawLine(QPointF(11, 11), QPointF(25, 25));
    p.drawLine(QPointF(25, 11), QPointF(11, 25));
  }
  return pm;
}

const char* const kNavGlyphs[9] = {"挑", "统", "测", "播", "记", "录", "属", "设", "助"};
const QColor kNavColours[9] = {QColor(0xe0, 0x5a, 0x2b), QColor(0x2b, 0x8a, 0xe0), QColor(0x8e, 0x44, 0xad),
                               QColor(0xd3, 0x2f, 0x5e), QColor(0xe6, 0xa1, 0x17), QColor(0x16, 0xa0, 0x85),
                               QColor(0x5d, 0x6d, 0x7e), QColor(0x34, 0x49, 0x5e), QColor(0x27, 0xae, 0x60)};

}  // namespace

const QPixmap& ball(int n) {
  // The 49 balls are drawn on the first call only. Index 0 stays a null pixmap, so each number
  // indexes its own ball directly.
  static const auto balls = [] {
    std::array<QPixmap, 50> b;
    for (int i = 1; i <= 49; ++i)
      b[i] = drawBall(waveColour(model::attributes(i).wave), QString::fromStdString(text::twoDigits(i)), false);
    return b;
  }();
  // at() throws std::out_of_range for n above 49; n = 0 returns the null pixmap.
  return balls.at(n);
}

const QPixmap& killedBall() {
  // The empty label is never drawn, because killed is true.
  static const QPixmap k = drawBall(QColor(0xb8, 0xb8, 0xb8), {}, true);
  return k;
}

QPixmap navigationButton(int k, bool selected, bool hovered) {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // (k - 1) % 9 picks both the colour and the glyph: k = 1 gives index 0, k = 9 gives 8, and k =
  // 10 wraps back to 0. A k of 0 or below gives a negative index, so k must be at least 1.
  const QColor c = kNavColours[(k - 1) % 9];
  QRectF r(3, 3, 42, 42);
  if (selected) {
    // The selected page's button sits in a bright ring.
    p.setPen(QPen(QColor(255, 214, 10), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 12, 12);
  }
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  // Hovered or selected lightens the top of the gradient; hovered alone also softens the bottom,
  // darker(110) instead of darker(130).
  g.setColorAt(0, (hovered || selected) ? c.lighter(140) : c.lighter(115));
  g.setColorAt(1, c.darker(hovered ? 110 : 130));
  p.setPen(QPen(c.darker(170), 1));
  p.setBrush(g);
  p.drawRoundedRect(r, 10, 10);
  // A soft highlight on the upper half.
  QPainterPath gloss;
  gloss.addRoundedRect(QRectF(6, 5, 36, 17), 8, 8);
  p.fillPath(gloss, QColor(255, 255, 255, 55));
  QFont f("WenQuanYi Micro Hei");
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  // The glyph is drawn twice: first in translucent black shifted one pixel down and right as a
  // shadow, then in white on top.
  p.setPen(QColor(0, 0, 0, 70));
  p.drawText(r.translated(1, 1), Qt::AlignCenter, QString::fromUtf8(kNavGlyphs[(k - 1) % 9]));
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, QString::fromUtf8(kNavGlyphs[(k - 1) % 9]));
  return pm;
}

const QPixmap& background() {
  static const QPixmap bg = [] {
    QPixmap pm(1024, 768);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 768);
    g.setColorAt(0, QColor(0x1c, 0x2b, 0x48));
    g.setColorAt(0.14, QColor(0x2c, 0x44, 0x6e));
    // The gradient turns from the dark band to the light panel between 14% and 15% of the height,
    // about 108 px to 115 px of 768, so the header ends in a near-hard edge.
    g.setColorAt(0.15, QColor(0xdf, 0xe7, 0xf1));
    g.setColorAt(1, QColor(0xc9, 0xd5, 0xe4));
    p.fillRect(pm.rect(), g);
    // Faint rings behind the navigation row, like balls in a draw machine.
    p.setPen(QPen(QColor(255, 255, 255, 22), 2));
    // Nine rings centred on y = 40, from x = 560 to 1000 in steps of 55, with the radius growing
    // from 30 to 54.
    for (int i = 0; i < 9; ++i) p.drawEllipse(QPointF(560 + i * 55, 40), 30 + i * 3, 30 + i * 3);
    QFont f("WenQuanYi Micro Hei");
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(QRect(520, 40, 340, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Corvanta2018"));
    p.setPen(QColor(0x1c, 0x2b, 0x48, 60));
    // Frames the content area from (28.5, 92.5) to (995.5, 739.5); the half-pixel offsets put the
    // 1-pixel line on whole pixels.
    p.drawRoundedRect(QRectF(28.5, 92.5, 967, 647), 6, 6);
    return pm;
  }();
  return bg;
}

QPixmap windowButton(bool close, bool hovered) {
  QPixmap pm(45, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // When hovered, close gets a solid red fill and minimise a faint white one; unhovered, both stay
  // transparent.
  if (hovered) p.fillRect(pm.rect(), close ? QColor(0xe8, 0x11, 0x23) : QColor(255, 255, 255, 50));
  p.setPen(QPen(Qt::white, 1.6));
  if (close) {
    p.drawLine(QPointF(17, 7), QPointF(28, 18));
    p.drawLine(QPointF(28, 7), QPointF(17, 18));
  } else {
    p.drawLine(QPointF(17, 13), QPointF(28, 13));
  }
  return pm;
}

}  // namespace corvanta::ui::artwork
