#include "ui/memo/MemoPage.h"

namespace corvanta::ui {

MemoPage::MemoPage(MainWindow& window) : Page(window, QStringLiteral("备忘录页")) {
  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName(QStringLiteral("D编辑框"));
  editor_->setGeometry(10, 10, 940, 560);
}

// The memo file work (load, save with dated backups) fills these in.
void MemoPage::loadMemo() {}
bool MemoPage::isMemoModified() const { return editor_->document()->isModified(); }
void MemoPage::saveMemo() {}
void MemoPage::appendMemoText(const QString&) {}

}  // namespace corvanta::ui
