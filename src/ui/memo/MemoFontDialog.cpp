#include "ui/memo/MemoFontDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

#include "memo/Memo.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

void showColour(QPushButton* button, const QColor& c) {
  button->setStyleSheet(
      QStringLiteral("QPushButton{border:1px solid #777;border-radius:3px;background:%1;"
                     "color:%2;padding:4px 16px;}")
          .arg(c.name(), c.lightness() < 128 ? QStringLiteral("#ffffff") : QStringLiteral("#000000")));
}

// The chooser's effects group (the one holding its strike-out and underline
// boxes) and the line that shows its sample text.
QGroupBox* effectsGroup(QFontDialog* fonts) {
  for (auto* g : fonts->findChildren<QGroupBox*>())
    if (!g->findChildren<QCheckBox*>().isEmpty()) return g;
  return nullptr;
}

// The chooser's middle column lists a face's own style names ("Regular",
// "Book", ...), which are not Chinese; the bold and italic boxes take its
// place. Its list and the line above it are the chooser's second ones of each
// kind, its caption the label that points at that list.
void hideStyleColumn(QFontDialog* fonts) {
  const auto lists = fonts->findChildren<QListView*>(QString(), Qt::FindDirectChildrenOnly);
  const auto lines = fonts->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  if (lists.size() != 3 || lines.size() != 3) return;
  for (auto* label : fonts->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (label->buddy() == lists[1]) label->hide();
  lists[1]->hide();
  lines[1]->hide();
}

// The sizes the memo takes: the size line accepts no more, and the sample and
// the choice show a size from elsewhere (the list, a face's sizes) within them.
constexpr int kMinSize = static_cast<int>(memo::kMemoFontSizeMin);
constexpr int kMaxSize = static_cast<int>(memo::kMemoFontSizeMax);

// Digits only, never more than the largest size: a keystroke that would go
// past it is refused, so the line never shows a size that will not apply.
class SizeValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    if (input.isEmpty()) return Intermediate;
    bool ok = false;
    const int v = input.toInt(&ok);
    if (!ok || v > kMaxSize) return Invalid;
    return v < kMinSize ? Intermediate : Acceptable;
  }
};

void boundSizeLine(QFontDialog* fonts) {
  const auto lines = fonts->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  if (lines.size() == 3) lines[2]->setValidator(new SizeValidator(lines[2]));
}

QLineEdit* sampleLine(QFontDialog* fonts) {
  for (auto* g : fonts->findChildren<QGroupBox*>())
    if (g->findChildren<QCheckBox*>().isEmpty())
      if (auto* line = g->findChild<QLineEdit*>()) return line;
  return nullptr;
}

}  // namespace

MemoFontDialog::MemoFontDialog(QWidget* parent, const MemoLook& current) : QDialog(parent), colour_(current.colour) {
  setObjectName(QStringLiteral("D通用对话框"));
  setWindowTitle(u8("字体"));
  fonts_ = new QFontDialog(current.font, this);
  fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fonts_->setWindowFlags(Qt::Widget);
  bold_ = new QCheckBox(u8("粗体"), this);
  bold_->setObjectName(QStringLiteral("粗体"));
  bold_->setChecked(current.font.bold());
  italic_ = new QCheckBox(u8("斜体"), this);
  italic_->setObjectName(QStringLiteral("斜体"));
  italic_->setChecked(current.font.italic());
  sample_ = sampleLine(fonts_);
  if (sample_) sample_->setText(u8("挑码助手 AaBb 0123"));
  hideStyleColumn(fonts_);
  boundSizeLine(fonts_);

  colourButton_ = new QPushButton(u8("颜色…"), this);
  showColour(colourButton_, colour_);
  connect(colourButton_, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(colour_, this, u8("颜色"));
    if (c.isValid()) {
      colour_ = c;
      showColour(colourButton_, colour_);
      showSample();
    }
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(u8("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(u8("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(colourButton_);
  // Bold and italic stand with strike-out and underline when the chooser's
  // effects group can be found, else beside the colour button.
  if (QGroupBox* effects = effectsGroup(fonts_); effects && effects->layout()) {
    effects->layout()->addWidget(bold_);
    effects->layout()->addWidget(italic_);
  } else {
    bottom->addWidget(bold_);
    bottom->addWidget(italic_);
  }
  bottom->addStretch();
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fonts_);
  layout->addLayout(bottom);

  connect(fonts_, &QFontDialog::currentFontChanged, this, &MemoFontDialog::onFontChanged);
  connect(bold_, &QCheckBox::toggled, this, &MemoFontDialog::showSample);
  connect(italic_, &QCheckBox::toggled, this, &MemoFontDialog::showSample);
  showSample();
}

void MemoFontDialog::onFontChanged(const QFont& font) {
  // A face with a real bold or italic style ticks the box when that style is picked.
  if (font.bold()) {
    const QSignalBlocker block(bold_);
    bold_->setChecked(true);
  }
  if (font.italic()) {
    const QSignalBlocker block(italic_);
    italic_->setChecked(true);
  }
  showSample();
}

void MemoFontDialog::showSample() {
  if (!sample_) return;
  sample_->setFont(look().font);
  QPalette p = sample_->palette();
  p.setColor(QPalette::Text, colour_);
  sample_->setPalette(p);
  sample_->setStyleSheet(QStringLiteral("QLineEdit{color:%1;}").arg(colour_.name()));
}

MemoLook MemoFontDialog::look() const {
  QFont font = fonts_->currentFont();
  font.setBold(bold_->isChecked());
  font.setItalic(italic_->isChecked());
  if (font.pointSize() > 0) font.setPointSize(std::clamp(font.pointSize(), kMinSize, kMaxSize));
  return {font, colour_};
}

std::optional<MemoLook> chooseMemoLook(QWidget* parent, const MemoLook& current) {
  MemoFontDialog dialog(parent, current);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.look();
}

}  // namespace corvanta::ui
