#pragma once
// The memo's font dialog: the toolkit's font chooser with a colour button
// beside it, since the memo keeps a text colour with its font.
#include <optional>

#include "ui/memo/MemoPage.h"

namespace corvanta::ui {

std::optional<MemoLook> chooseMemoLook(QWidget* parent, const MemoLook& current);

}  // namespace corvanta::ui
