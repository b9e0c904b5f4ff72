#include "ui/stats/StatsInputBox.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace corvanta::ui {
namespace {

// The block format property of a paragraph that continues the line before it.
constexpr int kContinuesLine = QTextFormat::UserProperty + 1;

// The most text of whole short lines given to Qt in one insertion.
constexpr qsizetype kRunChars = 16 * 1024;

// The characters QTextCursor::insertText() starts a new paragraph at ("\r\n"
// counts once).
bool isBreak(QChar c) {
  switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x2029:
    case 0xFDD0:
    case 0xFDD1: return true;
    default: return false;
  }
}

QTextBlockFormat startingLine(QTextBlockFormat f) {
  f.clearProperty(kContinuesLine);
  return f;
}

QTextBlockFormat continuingLine(QTextBlockFormat f) {
  f.setProperty(kContinuesLine, true);
  return f;
}

// Tells whether blocks continue their line, looking at each block format
// (shared by many blocks) once.
class SeamTest {
 public:
  bool operator()(const QTextBlock& b) {
    const int index = b.blockFormatIndex();
    if (index != index_) {
      index_ = index;
      continues_ = b.blockFormat().boolProperty(kContinuesLine);
    }
    return continues_;
  }

 private:
  int index_ = -1;
  bool continues_ = false;
};

// The characters toPlainText() replaces: frame marks and line and paragraph
// separators become line breaks, no-break spaces spaces.
void asPlainText(QString& s) {
  for (QChar& c : s) {
    switch (c.unicode()) {
      case 0xFDD0:
      case 0xFDD1:
      case 0x2028:
      case 0x2029: c = u'\n'; break;
      case 0x00A0: c = u' '; break;
      default: break;
    }
  }
}

}  // namespace

// Puts a text into a document at a cursor, a stretch at a time: whole short
// lines in runs through QTextCursor::insertText() (which splits them into
// paragraphs itself), a line longer than a piece as pieces, each piece after
// the first in a paragraph of its own marked as continuing the line.
class StatsInputBox::Inserter {
 public:
  Inserter(QTextCursor at, QString text) : at_(std::move(at)), text_(std::move(text)) {}

  // Inserts until the text is all in or `budgetMs` has passed (checked after
  // each run or piece, at least one of which goes in); true when all is in.
  bool insert(qint64 budgetMs) {
    QElapsedTimer clock;
    clock.start();
    const qsizetype n = text_.size();
    bool first = true;
    while (done_ < n && (first || clock.elapsed() < budgetMs)) {
      first = false;
      if (lineEnd_ < 0) {
        if (runOfShortLines()) continue;
        lineEnd_ = breakAt(done_, n);
        inPieces_ = false;
      }
      if (done_ < lineEnd_) {
        if (inPieces_) at_.insertBlock(continuingLine(at_.blockFormat()));
        const qsizetype end = pieceEnd(done_, lineEnd_);
        at_.insertText(text_.mid(done_, end - done_));
        done_ = end;
        inPieces_ = true;
        continue;
      }
      if (lineEnd_ < n) {
        at_.insertBlock(startingLine(at_.blockFormat()));
        done_ = afterBreak(lineEnd_);
      }
      lineEnd_ = -1;
    }
    return done_ == n;
  }

  QTextCursor& cursor() { return at_; }

 private:
  // The first line break at or after `from` (`limit` when none is before it).
  qsizetype breakAt(qsizetype from, qsizetype limit) const {
    const QChar* s = text_.constData();
    while (from < limit && !isBreak(s[from])) ++from;
    return from;
  }

  qsizetype afterBreak(qsizetype at) const {
    return at + (text_[at] == u'\r' && at + 1 < text_.size() && text_[at + 1] == u'\n' ? 2 : 1);
  }

  // Where the piece of a long line from `from` ends: a piece's length on, or
  // just after a space shortly before that, so that the seam falls where the
  // line may wrap anyway; never inside a surrogate pair.
  qsizetype pieceEnd(qsizetype from, qsizetype lineEnd) const {
    qsizetype end = from + kPieceChars;
    if (end >= lineEnd) return lineEnd;
    for (qsizetype k = end; k > end - 256; --k)
      if (text_[k - 1] == u' ') return k;
    if (text_[end - 1].isHighSurrogate()) --end;
    return end;
  }

  // Inserts the whole short lines from done_ on (with their line breaks) up
  // to a run's length; false when the line at done_ is long.
  bool runOfShortLines() {
    const qsizetype n = text_.size();
    qsizetype end = done_;
    while (end < n && end - done_ < kRunChars) {
      const qsizetype lineEnd = breakAt(end, std::min(n, end + kPieceChars + 1));
      if (lineEnd - end > kPieceChars) break;
      end = lineEnd < n ? afterBreak(lineEnd) : n;
    }
    if (end == done_) return false;
    // insertText() gives the paragraphs it starts the format of the one at
    // the cursor: the first line goes in by hand when that one continues a line.
    if (continuesLine(at_.block())) {
      const qsizetype lineEnd = breakAt(done_, end);
      at_.insertText(text_.mid(done_, lineEnd - done_));
      if (lineEnd == end) {
        done_ = end;
        return true;
      }
      at_.insertBlock(startingLine(at_.blockFormat()));
      done_ = afterBreak(lineEnd);
    }
    if (done_ < end) at_.insertText(text_.mid(done_, end - done_));
    done_ = end;
    return true;
  }

  QTextCursor at_;
  QString text_;
  qsizetype done_ = 0;      // how much of the text is in
  qsizetype lineEnd_ = -1;  // the end of the long line being put in as pieces
  bool inPieces_ = false;   // a piece of that line is in
};

StatsInputBox::StatsInputBox(QWidget* parent) : QPlainTextEdit(parent) {}

StatsInputBox::~StatsInputBox() = default;

bool StatsInputBox::continuesLine(const QTextBlock& block) {
  return block.isValid() && block.blockFormat().boolProperty(kContinuesLine);
}

QString StatsInputBox::text() const { return plainTextOf(this); }

void StatsInputBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  const QString text = source->text();
  if (!text.isEmpty()) pasteText(text);
}

void StatsInputBox::pasteText(const QString& text) {
  finishPaste();
  paste_ = std::make_unique<Inserter>(textCursor(), text);
  QTextCursor& at = paste_->cursor();
  at.beginEditBlock();
  at.removeSelectedText();
  const bool allIn = paste_->insert(stretchMs_);
  at.endEditBlock();
  if (allIn) {
    endPaste();
    return;
  }
  // The rest goes in between the window's other events; nothing else may
  // change the box meanwhile, so that the paste stays one step for undo.
  setReadOnly(true);
  QTimer::singleShot(0, this, &StatsInputBox::pasteSteps);
}

void StatsInputBox::pasteSteps() {
  if (!paste_) return;
  QTextCursor& at = paste_->cursor();
  at.joinPreviousEditBlock();
  const bool allIn = paste_->insert(stretchMs_);
  at.endEditBlock();
  if (allIn) endPaste();
  else QTimer::singleShot(0, this, &StatsInputBox::pasteSteps);
}

void StatsInputBox::finishPaste() {
  if (!paste_) return;
  QTextCursor& at = paste_->cursor();
  at.joinPreviousEditBlock();
  paste_->insert(std::numeric_limits<qint64>::max());
  at.endEditBlock();
  endPaste();
}

void StatsInputBox::endPaste() {
  QTextCursor at = paste_->cursor();
  const bool stepped = isReadOnly();
  paste_.reset();
  if (stepped) setReadOnly(false);
  // As after Qt's own paste: the cursor after the pasted text, in view.
  setTextCursor(at);
  ensureCursorVisible();
  emit pasteFinished();
  auto then = std::move(afterPaste_);
  afterPaste_.clear();
  for (auto& f : then) f();
}

void StatsInputBox::cancelPaste() {
  if (!paste_) return;
  paste_.reset();
  afterPaste_.clear();
  setReadOnly(false);
}

void StatsInputBox::whenPasted(std::function<void()> then) {
  if (paste_) afterPaste_.push_back(std::move(then));
  else then();
}

void StatsInputBox::appendLines(const QStringList& lines) {
  if (paste_) {
    whenPasted([this, lines] { appendLines(lines); });
    return;
  }
  // As appendPlainText(): a view at the bottom stays there.
  QScrollBar* bar = verticalScrollBar();
  const bool atBottom = isVisible() && bar->value() == bar->maximum();
  QTextCursor at(document());
  at.movePosition(QTextCursor::End);
  at.beginEditBlock();
  for (const QString& line : lines) {
    if (!document()->isEmpty()) at.insertBlock(startingLine(at.blockFormat()));
    Inserter in(at, line);
    in.insert(std::numeric_limits<qint64>::max());
    at = in.cursor();
  }
  at.endEditBlock();
  if (atBottom) bar->setValue(bar->maximum());
}

QMimeData* StatsInputBox::createMimeDataFromSelection() const {
  const QTextCursor c = textCursor();
  const int start = c.selectionStart(), end = c.selectionEnd();
  const QTextDocument* doc = document();
  SeamTest seam;
  bool seams = false;
  for (QTextBlock b = doc->findBlock(start).next(); b.isValid() && b.position() <= end && !seams; b = b.next())
    seams = seam(b);
  if (!seams) return QPlainTextEdit::createMimeDataFromSelection();
  // The selected text as the box's text has it: no break at a seam.
  QString out;
  for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
    if (b.position() > start && !seam(b)) out += u'\n';
    const int from = std::max(start, b.position()) - b.position();
    const int to = std::min(end, b.position() + b.length() - 1) - b.position();
    if (to > from) out += b.text().mid(from, to - from);
  }
  asPlainText(out);
  auto* data = new QMimeData;
  data->setText(out);
  return data;
}

void StatsInputBox::keyPressEvent(QKeyEvent* e) {
  if (isReadOnly()) {
    QPlainTextEdit::keyPressEvent(e);
    return;
  }
  QTextCursor c = textCursor();
  const auto done = [&] {
    setTextCursor(c);
    ensureCursorVisible();
    e->accept();
  };
  // A new line is a line of its own, also when typed in a piece of a long line.
  if (e == QKeySequence::InsertParagraphSeparator && continuesLine(document()->findBlock(c.selectionStart()))) {
    c.beginEditBlock();
    c.removeSelectedText();
    c.insertBlock(startingLine(c.blockFormat()));
    c.endEditBlock();
    done();
    return;
  }
  // Backspace and Delete at a seam remove the character beyond it (and the
  // seam, which is no character of the text).
  if (!c.hasSelection() && e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier) &&
      c.atBlockStart() && continuesLine(c.block())) {
    while (c.atBlockStart() && continuesLine(c.block()))
      c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    if (!c.atStart()) c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    done();
    return;
  }
  if (!c.hasSelection() && e == QKeySequence::Delete && c.atBlockEnd() && continuesLine(c.block().next())) {
    while (c.atBlockEnd() && continuesLine(c.block().next()))
      c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (!c.atEnd()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    done();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

// toPlainText() sizes its buffer for growth (up to twice the text): for a box
// of 8 M characters that is a block of 32 MiB, which the C library maps afresh
// every time, and faulting its pages in took 50 to 100 ms of the window's
// thread. A box of long paragraphs (one-line pastes, the token buttons'
// output) is read block by block into a buffer of exactly its size, which the
// heap keeps for the next count. A box of many short paragraphs is read by
// toPlainText(): reading short lines one by one costs more. Either way the
// seams of a StatsInputBox's long lines are left out.
QString plainTextOf(const QPlainTextEdit* box) {
  const QTextDocument* doc = box->document();
  const int blocks = doc->blockCount();
  SeamTest seam;
  if (blocks > 64 && doc->characterCount() / blocks < 256) {
    QString out = box->toPlainText();
    qsizetype kept = 0, read = 0;
    for (QTextBlock b = doc->begin().next(); b.isValid(); b = b.next()) {
      if (!seam(b)) continue;
      const qsizetype at = b.position() - 1;  // the seam's place in the text
      if (kept != read) std::copy(out.constBegin() + read, out.constBegin() + at, out.begin() + kept);
      kept += at - read;
      read = at + 1;
    }
    if (read == 0) return out;
    std::copy(out.constBegin() + read, out.constEnd(), out.begin() + kept);
    out.truncate(kept + (out.size() - read));
    return out;
  }
  QString out;
  if (blocks == 1) {
    out = doc->firstBlock().text();
  } else {
    out.reserve(doc->characterCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (b != doc->begin() && !seam(b)) out += u'\n';
      out += b.text();
    }
  }
  asPlainText(out);
  return out;
}

}  // namespace corvanta::ui
