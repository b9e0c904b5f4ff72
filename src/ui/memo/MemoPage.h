#pragma once
// Page 4: the memo. Its text lives in D编辑框 and reaches 备忘录.txt only when
// saved; other pages append their results to it and save it.
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "ui/app/MessageLine.h"
#include "ui/app/Page.h"

namespace corvanta::ui {

// The memo's font and text colour.
struct MemoLook {
  QFont font;
  QColor colour;
};

class MemoPage : public Page {
  Q_OBJECT
 public:
  // Asks the user for a font and colour; nothing when cancelled.
  using FontChooser = std::function<std::optional<MemoLook>(QWidget* parent, const MemoLook& current)>;

  explicit MemoPage(MainWindow& window);
  ~MemoPage() override;

  QPlainTextEdit* editor() const { return editor_; }
  QCheckBox* autoBackupBox() const { return autoBackup_; }

  // Start-up: the stored font, colour and auto-backup option, then the text of
  // 备忘录.txt (GB18030, up to its first 0x00 or 0x1A byte).
  void loadMemo();
  // Whether the memo box differs from the text last loaded or saved.
  bool isMemoModified() const;
  // Saves the text to 备忘录.txt (after a dated backup when auto-backup is on)
  // and reports the outcome in the message line; returns whether it was saved.
  bool saveMemo();
  // Appends text at the end of the memo box (board export, statistics,
  // prediction), puts the caret after it and scrolls it into view. CR LF and
  // LF both end a line.
  void appendMemoText(const QString& text);
  // Appends "【2018-2-16 9:5:7】" on a line of its own.
  void insertMemoDateTime();
  // Lets the user pick the font and colour, applies and stores them.
  void chooseMemoFont();
  void showMemoMessage(const QString& text);

  MemoLook look() const;
  // Tests answer the font dialog through this.
  void setFontChooser(FontChooser chooser) { chooser_ = std::move(chooser); }
  // The right-click menu "右键菜单", its items enabled for the present state.
  QMenu* contextMenu();
  const MessageLine& messageLine() const { return *message_; }

 private:
  void applyLook(const MemoLook& look);
  // Keeps the document's own modified flag equal to isMemoModified().
  void syncModifiedFlag();
  // "★将所选号码在挑码面版上显示★": keeps the numbers of the selection on the board.
  void showSelectionOnBoard();

  QPlainTextEdit* editor_;
  QPushButton* fontButton_;
  QPushButton* dateTimeButton_;
  QPushButton* saveButton_;
  QCheckBox* autoBackup_;
  QMenu* menu_ = nullptr;
  std::unique_ptr<MessageLine> message_;
  FontChooser chooser_;
  QString savedText_;  // the text as last loaded or saved
};

}  // namespace corvanta::ui
