/*
 * Keeps the main window by reference and asks it for the context at each call.
 */
#include "ui/app/Page.h"

#include "ui/app/MainWindow.h"

namespace corvanta::ui {

Page::Page(MainWindow& window, const QString& objectName) : window_(window) {
  setObjectName(objectName);
}

AppContext& Page::ctx() const { return window_.context(); }

}  // namespace corvanta::ui
