#pragma once
// The statistics page's input box: a plain text box that takes a paste of any
// size and shape without freezing the window.
//
// Qt lays a paragraph out whole whenever any of it is shown, so one pasted
// line of megabytes would be shaped whole at every paste and every look at
// it. The box keeps a long line as a run of paragraphs ("pieces") of at most
// kPieceChars characters instead; a paragraph after the first piece is marked as
// continuing the line before it (a property of its block format), so the text
// of the box (text(), plainTextOf(), copy, cut and drag) has no line break
// there. Backspace and Delete at such a seam remove the character beyond it.
//
// A paste of many lines still costs Qt a few microseconds per line to take
// in; a large one is taken in a stretch at a time between the window's other
// events (the box is read-only meanwhile) and stays one step for undo.
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace corvanta::ui {

class StatsInputBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit StatsInputBox(QWidget* parent = nullptr);
  ~StatsInputBox() override;

  // The longest paragraph a pasted line is kept in.
  static constexpr int kPieceChars = 2048;

  // The box's text: its lines joined by '\n', the pieces of a long line joined
  // as they were (what QPlainTextEdit::toPlainText() gives for a box of
  // whole lines).
  QString text() const;

  // Inserts `text` at the cursor (over the selection) as a paste does.
  void pasteText(const QString& text);
  // Whether a paste is still being taken in.
  bool isPasting() const { return paste_ != nullptr; }
  // Takes the rest of a running paste in at once.
  void finishPaste();
  // Drops the rest of a running paste (the box is about to be emptied).
  void cancelPaste();
  // Runs `then` once no paste is being taken in (at once when none is).
  void whenPasted(std::function<void()> then);

  // How long one stretch of a paste may take before the window's other
  // events get their turn (at least one line or piece goes in each time).
  void setPasteStretch(qint64 ms) { stretchMs_ = ms; }

  // Appends `lines` at the end, each as a new line after the text there.
  void appendLines(const QStringList& lines);

  // Whether `block` continues the line of the block before it.
  static bool continuesLine(const QTextBlock& block);

 signals:
  void pasteFinished();

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  class Inserter;
  void pasteSteps();
  void endPaste();

  std::unique_ptr<Inserter> paste_;  // the paste being taken in
  qint64 stretchMs_ = 20;
  std::vector<std::function<void()>> afterPaste_;
};

// The text of a plain text box, exactly as QPlainTextEdit::toPlainText() gives
// it (with no break where a StatsInputBox continues a line), without its
// growth-sized buffer on one long line (see the .cpp).
QString plainTextOf(const QPlainTextEdit* box);

}  // namespace corvanta::ui
