#pragma once
// The program speaks Chinese everywhere, including in the toolkit's own
// dialogs and controls (question-box buttons, colour and font dialogs, the
// calendar, edit-box menus).
class QCoreApplication;

namespace corvanta::ui {

// Sets a Chinese (China) default locale and installs the toolkit's Chinese
// translations. Call once, after the application object exists and before any
// widget is made. Returns whether the translations were found.
bool useChineseLanguage(QCoreApplication& app);

}  // namespace corvanta::ui
