#pragma once
// What the program does before and right after it makes its QApplication:
// answering --help and --version in the shell, the identity the desktop
// knows it by (name, menu entry, icon), and a quiet standard error.
#include <QIcon>
#include <QString>
#include <optional>

namespace corvanta::ui {

// The menu entry's name (org.corvanta.Corvanta.desktop): the Wayland app id.
inline constexpr const char* kDesktopFileName = "org.corvanta.Corvanta";
// The application name, which X11 window managers see as the class of
// WM_CLASS; the menu entry's StartupWMClass names the same.
inline constexpr const char* kApplicationName = "Corvanta2018";

// --help / -h and --version / -V print their text and give the exit status
// 0; an option that is neither these nor one of Qt's is refused on standard
// error with the status 2; anything else gives nothing and the window starts.
// Needs no display.
std::optional<int> answerCommandLine(int argc, char** argv);

// The application attributes the window relies on, the same in the program,
// its tests and its benchmarks. Call before making the QApplication.
void setUpApplicationAttributes();

// Sets the application name, the desktop file name and the window icon, and
// keeps the web engine's start-up summary off standard error. Call right
// after making the QApplication.
void setUpDesktopApplication();

// What making the window would otherwise do at the first use of each, for a
// turn of the event loop of its own before the window is made: the fonts that
// Chinese text falls back to are looked up, and whether OpenGL can be used at
// all is found out (its driver loaded). Call after making the QApplication.
void prepareForTheWindow();

// Whether an OpenGL context can be made on this display; found out once.
bool openGLAvailable();

// The program's icon in every packaged size.
QIcon programIcon();

}  // namespace corvanta::ui
