#pragma once
// The memo's font dialog: the toolkit's font chooser with bold and italic
// boxes among its effects (the Chinese faces come in one regular style only;
// bold and italic are drawn from it) and a colour button, since the memo keeps
// a text colour with its font.
#include <QCheckBox>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "ui/memo/MemoPage.h"  // MemoLook

namespace corvanta::ui {

class MemoFontDialog : public QDialog {
  Q_OBJECT
 public:
  MemoFontDialog(QWidget* parent, const MemoLook& current);
  // The face, size and effects chosen so far, with the colour.
  MemoLook look() const;
  QFontDialog* fontChooser() const { return fonts_; }
  QCheckBox* boldBox() const { return bold_; }
  QCheckBox* italicBox() const { return italic_; }
  QPushButton* colourButton() const { return colourButton_; }

 private:
  void onFontChanged(const QFont& font);
  void showSample();

  QFontDialog* fonts_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QPushButton* colourButton_;
  QLineEdit* sample_ = nullptr;  // the chooser's own sample line, when found
  QColor colour_;
};

std::optional<MemoLook> chooseMemoLook(QWidget* parent, const MemoLook& current);

}  // namespace corvanta::ui
