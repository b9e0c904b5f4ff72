#pragma once
// Creates a page's control with its objectName (the name the program and its
// tests know it by) at its place. Arguments before the parent go to the
// control's constructor, e.g. makeControl<QPushButton>(page, "A按钮_复位", rect, caption).
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

namespace corvanta::ui {

template <typename W, typename... Args>
W* makeControl(QWidget* parent, const char* name, const QRect& place, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(QString::fromUtf8(name));
  w->setGeometry(place);
  return w;
}

}  // namespace corvanta::ui
