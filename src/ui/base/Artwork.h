#pragma once
// The program's pictures, drawn in code: balls, the killed ball, the
// navigation buttons and the window background.
#include <QPixmap>
#include <QString>

namespace corvanta::ui::artwork {

// 36 x 36 ball showing the number, coloured by its wave.
const QPixmap& ball(int n);
// The one shared 36 x 36 picture of a killed ball.
const QPixmap& killedBall();
// 48 x 48 navigation picture k (1..9) in its normal, hovered or selected look.
QPixmap navigationButton(int k, bool selected, bool hovered);
// 1024 x 768 window background.
const QPixmap& background();
// Small window buttons (minimise, close), 45 x 24.
QPixmap windowButton(bool close, bool hovered);

}  // namespace corvanta::ui::artwork
