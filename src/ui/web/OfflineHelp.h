#pragma once
// The help text built into the window, shown on the help page when the
// maker's site cannot be reached.
#include <QString>

namespace corvanta::ui {

// Installed (from a package), the texts about where records and new versions
// come from and where the files are kept say how it is for that program.
QString offlineHelpText(bool installed = false);

}  // namespace corvanta::ui
