#include "ui/memo/MemoFontDialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

void showColour(QPushButton* button, const QColor& c) {
  button->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #777;border-radius:3px;background:%1;"
                                       "color:%2;padding:4px 16px;}")
                            .arg(c.name(), c.lightness() < 128 ? QStringLiteral("#ffffff") : QStringLiteral("#000000")));
}

}  // namespace

std::optional<MemoLook> chooseMemoLook(QWidget* parent, const MemoLook& current) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("D通用对话框"));
  dialog.setWindowTitle(u8("字体"));
  auto* fonts = new QFontDialog(current.font, &dialog);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fonts->setWindowFlags(Qt::Widget);
  QColor colour = current.colour;
  auto* colourButton = new QPushButton(u8("颜色…"), &dialog);
  showColour(colourButton, colour);
  QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&] {
    const QColor c = QColorDialog::getColor(colour, &dialog, u8("颜色"));
    if (c.isValid()) {
      colour = c;
      showColour(colourButton, colour);
    }
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(u8("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(u8("取消"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(colourButton);
  bottom->addStretch();
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(fonts);
  layout->addLayout(bottom);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return MemoLook{fonts->currentFont(), colour};
}

}  // namespace corvanta::ui
