#pragma once
// Page 4: the memo. Its text lives in D编辑框 and reaches 备忘录.txt only when
// saved; other pages append their results to it and save it.
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "memo/ChangedSpan.h"
#include "ui/base/MessageLine.h"
#include "ui/base/Page.h"
#include "ui/base/Requests.h"

namespace corvanta::ui {

// The memo's font and text colour.
struct MemoLook {
  QFont font;
  QColor colour;
};

class MemoPage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  // Asks the user for a font and colour; nothing when cancelled.
  using FontChooser = std::function<std::optional<MemoLook>(QWidget* parent, const MemoLook& current)>;

  // The menu item that shows the selected numbers on the board feeds `board`.
  // `questions` asks with the window's always-on-top state handled; without
  // it the platform's questions are asked directly.
  MemoPage(AppContext& context, PastedNumbersTarget& board, UserQuestions* questions = nullptr);
  ~MemoPage() override;

  QPlainTextEdit* editor() const { return editor_; }
  QCheckBox* autoBackupBox() const { return autoBackup_; }

  // Start-up: the stored font, colour and auto-backup option, then the whole
  // text of 备忘录.txt (GB18030). A large memo is read in the background and
  // put into the box piece by piece while the window goes on; until it is
  // all there the box is read-only and the page says so. A memo that cannot
  // be read is not shown as empty: the page says so and refuses to save
  // over it.
  void loadMemo();
  // Whether the memo is still being loaded.
  bool memoLoading() const { return loading_; }
  // Whether the memo file was there but could not be read.
  bool memoUnreadable() const { return unreadable_; }
  // Memos larger than this are loaded in the background.
  static constexpr qint64 kBackgroundLoadBytes = 2 * 1024 * 1024;
  // Whether the memo box differs from the text last loaded or saved. Kept up
  // to date by every edit at the cost of what the edit touched.
  bool isMemoModified() const;
  // Saves the text to 备忘录.txt (after a dated backup when auto-backup is on)
  // and reports the outcome in the message line; returns whether it was saved.
  // A memo still loading is first loaded whole, so a save never writes part
  // of it. The text is taken as it is at the call; its conversion and the
  // write run on a worker while the window goes on answering (typing goes on,
  // and counts as a change after the saved text), and the call returns when
  // the file is written. A save already running finishes first.
  bool saveMemo();
  // Whether a save is being written.
  bool memoSaving() const { return saving_ != nullptr; }
  // Waits, with the window answering, until no save is being written, and
  // shows its outcome.
  void finishSaving();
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
  // Compares what the edits may have changed with the saved text.
  bool differsFromSaved();
  struct SaveJob;
  // Starts the worker that converts and writes `job`.
  void startSaver(const std::shared_ptr<SaveJob>& job);
  void onSaverDone();
  // "★将所选号码在挑码面版上显示★": keeps the numbers of the selection on the board.
  void showSelectionOnBoard();
  // The text read (by the worker or at once) goes into the box.
  void beginFill(int state, QString text, std::string bytes);
  // Puts the next piece of the loaded text into the box.
  void fillSome();
  // Ends a background load at once: waits for the reader and fills the rest.
  void finishLoadingNow();
  void onReaderDone();

  PastedNumbersTarget& board_;
  QPlainTextEdit* editor_;
  QPushButton* fontButton_;
  QPushButton* dateTimeButton_;
  QPushButton* saveButton_;
  QCheckBox* autoBackup_;
  QMenu* menu_ = nullptr;
  std::unique_ptr<MessageLine> message_;
  FontChooser chooser_;
  QString savedText_;  // the text as last loaded or saved
  // Where the box's text can differ from savedText_, and whether it does.
  memo::ChangedSpan sinceSaved_;
  bool differs_ = false;
  bool changeReported_ = false;  // an edit's place came before contentsChanged
  // The same for the text a running save took, which becomes the saved text
  // when the save succeeds.
  std::optional<memo::ChangedSpan> sinceSnapshot_;
  // The file's bytes as last loaded or saved (none when it could not be
  // read): a save of the unchanged text writes them back exactly.
  std::shared_ptr<const std::string> savedBytes_;
  // Whether the box's text writes back as savedBytes_ (worked out once).
  std::optional<bool> boxKeepsBytes_;
  UserQuestions* questions_ = nullptr;
  bool loading_ = false;
  bool unreadable_ = false;
  QThread* reader_ = nullptr;
  struct ReadResult {
    int state = 0;
    QString text;
    std::string bytes;
  };
  std::shared_ptr<ReadResult> readResult_;
  QThread* saver_ = nullptr;
  std::shared_ptr<SaveJob> saving_;       // the save saver_ works on
  std::optional<std::string> fillBytes_;  // the bytes of the text being loaded
  QString fillText_;                      // the loaded text being put into the box
  qsizetype filled_ = 0;                  // how much of it is in the box
};

}  // namespace corvanta::ui
