#pragma once
// The window's rules for keyboard use and assistive technology: those of its
// own controls (the navigation and window buttons), each page's from
// Page::accessRules() and the analysis window's, handed to the one engine in
// base/Accessibility that works out the rest.
#include <vector>

#include "ui/base/Accessibility.h"

namespace corvanta::ui {

class MainWindow;

std::vector<access::PageRules> windowAccessRules(MainWindow& window);
// Looks after the window's keyboard use and names from now on. The names of
// the balls follow the board when the window calls refreshNames() on a change.
access::KeyboardAccess* makeWindowAccessible(MainWindow& window);

}  // namespace corvanta::ui
