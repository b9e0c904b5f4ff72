/*
 * Keeps the context by reference and names the page by objectName.
 */
#include "ui/base/Page.h"

namespace corvanta::ui {

Page::Page(AppContext& context, const QString& objectName) : ctx_(context) { setObjectName(objectName); }

}  // namespace corvanta::ui
