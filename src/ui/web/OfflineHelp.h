#pragma once
// The help text built into the window, shown on the help page when the
// maker's site cannot be reached.
#include <QString>

namespace corvanta::ui {

QString offlineHelpText();

}  // namespace corvanta::ui
