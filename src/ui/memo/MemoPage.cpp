#include "ui/memo/MemoPage.h"
#include "ui/base/Controls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <utility>

#include "memo/Memo.h"
#include "ui/memo/MemoFontDialog.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

// Used until the user picks a font (a first start has no stored face).
// Fixed width with a Chinese character exactly two ASCII widths, so copied
// number lists keep their columns.
const char* const kDefaultFace = "WenQuanYi Zen Hei Mono";

const char* const kLoading = "正在载入备忘录，请稍候...";
const char* const kUnreadable =
    "备忘录文件（备忘录.txt）无法读取！@_@ 为免覆盖其中的内容，备忘录不会保存。请检查文件的权限后重新启动本软件。";
const char* const kBytesWillChange =
    "备忘录文件中有些内容在编辑框里无法原样保留（例如单独的换行符、旧格式的单字节“€”或不间断空格），"
    "保存后这些地方的字节会改变，其余内容不变。\n\n仍要保存吗？";
const char* const kNotSaved = "备忘录没有保存，文件保持原样。";
const char* const kUnreadableSave = "备忘录文件无法读取，为免覆盖其中的内容，没有保存！@_@ 请检查文件的权限。";

// Characters put into the box per step of a background load: small enough
// that the window stays responsive between steps.
constexpr qsizetype kFillStep = 256 * 1024;

int boundedPointSize(long long size) {
  return static_cast<int>(std::clamp(size, memo::kMemoFontSizeMin, memo::kMemoFontSizeMax));
}

QColor fromColourValue(std::uint32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
std::uint32_t colourValue(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) + 256u * static_cast<std::uint32_t>(c.green()) +
         65536u * static_cast<std::uint32_t>(c.blue());
}

MemoLook lookOf(const memo::MemoFont& f) {
  QFont font(f.face.empty() ? u8(kDefaultFace) : fromGbk(f.face));
  font.setPointSize(boundedPointSize(f.size));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setStrikeOut(f.strikeOut);
  font.setUnderline(f.underline);
  return {font, fromColourValue(f.colour)};
}

memo::MemoFont memoFontOf(const MemoLook& look) {
  memo::MemoFont f;
  f.face = toGbk(look.font.family());
  f.size = boundedPointSize(look.font.pointSize() > 0 ? look.font.pointSize()
                                                      : static_cast<long long>(look.font.pointSizeF() + 0.5));
  f.bold = look.font.bold();
  f.italic = look.font.italic();
  f.strikeOut = look.font.strikeOut();
  f.underline = look.font.underline();
  f.colour = colourValue(look.colour);
  return f;
}

// The text as QTextDocument::toPlainText() gives it from the document's
// own characters: paragraph and line separators and the frame marks become
// line feeds, no-break spaces spaces. Character for character, so positions
// stay.
QString plainOf(QString raw) {
  for (QChar& c : raw) {
    switch (c.unicode()) {
      case 0x2028:
      case 0x2029:
      case 0xFDD0:
      case 0xFDD1: c = QLatin1Char('\n'); break;
      case 0xA0: c = QLatin1Char(' '); break;
      default: break;
    }
  }
  return raw;
}

QPushButton* button(const char* name, const char* text, QWidget* parent, const QRect& place) {
  return makeControl<QPushButton>(parent, name, place, u8(text));
}

}  // namespace

// One save: what the window took from the box, and what the worker made of it.
struct MemoPage::SaveJob {
  // The box's text, in the document's own characters (taking it so is a copy
  // and nothing more; the worker turns it into the plain text).
  QString raw;
  // The text is the saved text: the saved bytes go back as they are.
  bool unchanged = false;
  QString savedText;
  std::shared_ptr<const std::string> savedBytes;
  std::optional<bool> keepsBytes;  // whether savedText writes back as savedBytes
  bool confirmed = false;          // the player agreed to some bytes changing
  std::filesystem::path dir;
  bool autoBackup = false;
  text::LocalDateTime now;

  enum class Outcome { Saved, Failed, NeedsAnswer };
  Outcome outcome = Outcome::Failed;
  QString text;  // the text written (plain)
  bool textReady = false;
  std::shared_ptr<const std::string> bytes;
  bool done = false;

  // On the worker: the conversion and the whole-or-nothing write.
  void run() {
    if (unchanged) {
      bytes = savedBytes;
    } else {
      if (!textReady) {
        text = plainOf(std::exchange(raw, QString()));
        textReady = true;
      }
      // Bytes that are no character come back as they were wherever the
      // text around them was not edited. A few things the box cannot give
      // back exactly (a line break without its CR or LF, a single-byte "€"
      // of an old GBK file, a no-break space): when the file holds any, the
      // player decides before they change.
      if (savedBytes && !keepsBytes) keepsBytes = toMemoText(savedText) == *savedBytes;
      if (savedBytes && !*keepsBytes && !confirmed) {
        outcome = Outcome::NeedsAnswer;
        return;
      }
      bytes = std::make_shared<const std::string>(toMemoText(text));
    }
    const memo::MemoFile file(dir);
    outcome = file.save(*bytes, autoBackup, now) == memo::SaveResult::Saved ? Outcome::Saved : Outcome::Failed;
  }
};

MemoPage::MemoPage(AppContext& context, PastedNumbersTarget& board, UserQuestions* questions)
    : Page(context, QStringLiteral("备忘录页")), board_(board), chooser_(chooseMemoLook), questions_(questions) {
  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName(QStringLiteral("D编辑框"));
  editor_->setGeometry(16, 16, 930, 546);
  // The modified flag follows the text: set while it differs from the text
  // last loaded or saved, also after an undo back past a save. Each edit
  // says where it happened, so only the edited stretch is ever compared.
  connect(editor_->document(), &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
    if (loading_) return;
    const auto count = static_cast<std::size_t>(editor_->document()->characterCount());
    const auto at = static_cast<std::size_t>(std::max(from, 0));
    sinceSaved_.change(at, static_cast<std::size_t>(std::max(removed, 0)), static_cast<std::size_t>(std::max(added, 0)),
                       count);
    if (sinceSnapshot_)
      sinceSnapshot_->change(at, static_cast<std::size_t>(std::max(removed, 0)),
                             static_cast<std::size_t>(std::max(added, 0)), count);
    changeReported_ = true;
  });
  connect(editor_->document(), &QTextDocument::contentsChanged, this, [this] {
    if (!changeReported_ && !loading_) {
      // A change that did not say where: nothing of the text is known.
      const auto count = static_cast<std::size_t>(editor_->document()->characterCount());
      sinceSaved_.change(0, sinceSaved_.length(), count, count);
      if (sinceSnapshot_) sinceSnapshot_->change(0, sinceSnapshot_->length(), count, count);
    }
    changeReported_ = false;
    syncModifiedFlag();
  });
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(editor_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { contextMenu()->exec(editor_->viewport()->mapToGlobal(pos)); });

  fontButton_ = button("D按钮_设置字体", "设置字体", this, QRect(104, 579, 200, 48));
  connect(fontButton_, &QPushButton::clicked, this, &MemoPage::chooseMemoFont);
  dateTimeButton_ = button("D按钮_插入日期时间", "插入日期时间", this, QRect(334, 579, 200, 48));
  connect(dateTimeButton_, &QPushButton::clicked, this, &MemoPage::insertMemoDateTime);
  saveButton_ = button("D按钮_保存", "保\u3000存", this, QRect(564, 579, 200, 48));
  connect(saveButton_, &QPushButton::clicked, this, [this] { saveMemo(); });
  autoBackup_ = new QCheckBox(u8("自动备份"), this);
  autoBackup_->setObjectName(QStringLiteral("D选择框_自动备份"));
  autoBackup_->setGeometry(795, 587, 120, 32);
  connect(autoBackup_, &QCheckBox::clicked, this,
          [this](bool checked) { memo::writeAutoBackup(ctx().settings, checked); });

  message_ = MessageLine::createNotice(this, "D标签_备忘录提示", "D时钟3", QRect(82, 278, 800, 88));
  applyLook(lookOf({}));
}

MemoPage::~MemoPage() {
  if (reader_) {
    reader_->wait();
    delete reader_;
  }
  // A save being written is written whole.
  if (saver_) {
    saver_->wait();
    delete saver_;
  }
}

void MemoPage::loadMemo() {
  const auto options = memo::readMemoOptions(ctx().settings);
  autoBackup_->setChecked(options.autoBackup);
  applyLook(lookOf(options.font));
  const memo::MemoFile file(ctx().file(u8("备忘录.txt")).parent_path());
  loading_ = true;
  editor_->setReadOnly(true);
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.path(), ec);
  if (ec || size <= static_cast<std::uintmax_t>(kBackgroundLoadBytes)) {
    auto loaded = file.read();
    QString text = fromMemoText(loaded.text);
    beginFill(static_cast<int>(loaded.state), std::move(text), std::move(loaded.text));
    finishLoadingNow();
    return;
  }
  // A large memo: read and converted by a worker, then put into the box in
  // steps, so the window opens and answers meanwhile.
  editor_->setPlaceholderText(u8(kLoading));
  showMemoMessage(u8(kLoading));
  readResult_ = std::make_shared<ReadResult>();
  reader_ = QThread::create([file, result = readResult_] {
    auto loaded = file.read();
    result->state = static_cast<int>(loaded.state);
    result->text = fromMemoText(loaded.text);
    result->bytes = std::move(loaded.text);
  });
  connect(reader_, &QThread::finished, this, &MemoPage::onReaderDone);
  reader_->start();
}

void MemoPage::onReaderDone() {
  if (!reader_) return;  // already taken over by finishLoadingNow()
  reader_->wait();
  delete reader_;
  reader_ = nullptr;
  auto result = std::move(readResult_);
  beginFill(result->state, std::move(result->text), std::move(result->bytes));
}

void MemoPage::beginFill(int state, QString text, std::string bytes) {
  unreadable_ = state == static_cast<int>(memo::MemoState::Unreadable);
  // A missing memo is an empty one; an unreadable one has no bytes to keep.
  fillBytes_.reset();
  if (!unreadable_) fillBytes_ = std::move(bytes);
  fillText_ = std::move(text);
  filled_ = 0;
  // The load is no edit the user could undo.
  editor_->document()->setUndoRedoEnabled(false);
  editor_->clear();
  if (fillText_.size() <= kFillStep) {
    // A small memo goes in at once, as plain text.
    editor_->setPlainText(fillText_);
    filled_ = fillText_.size();
  }
  fillSome();
}

void MemoPage::fillSome() {
  if (!loading_ || reader_) return;
  if (filled_ < fillText_.size()) {
    qsizetype end = std::min(fillText_.size(), filled_ + kFillStep);
    // A character made of two UTF-16 units is never split.
    if (end < fillText_.size() && fillText_.at(end - 1).isHighSurrogate()) --end;
    QTextCursor cursor(editor_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(fillText_.mid(filled_, end - filled_));
    filled_ = end;
    // The next piece, or after the last one the closing work over the whole
    // text, in a step of its own.
    QTimer::singleShot(0, this, &MemoPage::fillSome);
    return;
  }
  // All of it is in the box.
  loading_ = false;
  fillText_.clear();
  editor_->document()->setUndoRedoEnabled(true);
  editor_->moveCursor(QTextCursor::Start);
  savedText_ = editor_->toPlainText();
  sinceSaved_.reset(static_cast<std::size_t>(editor_->document()->characterCount()));
  differs_ = false;
  savedBytes_.reset();
  if (fillBytes_) savedBytes_ = std::make_shared<const std::string>(std::move(*fillBytes_));
  fillBytes_.reset();
  boxKeepsBytes_.reset();
  editor_->document()->setModified(false);
  if (unreadable_) {
    // Nothing typed here could be saved: the box stays read-only and says why.
    editor_->setPlaceholderText(u8(kUnreadable));
    showMemoMessage(u8(kUnreadable));
  } else {
    editor_->setPlaceholderText(QString());
    editor_->setReadOnly(false);
    message_->hideIfShowing(u8(kLoading));
  }
}

void MemoPage::finishLoadingNow() {
  if (!loading_) return;
  if (reader_) {
    reader_->wait();
    onReaderDone();
  }
  while (loading_) fillSome();
}

bool MemoPage::isMemoModified() const {
  // Nothing in the box is the user's own while it loads.
  if (loading_) return false;
  // The box's own flag counts too, so a change marked there is never missed.
  return differs_ || editor_->document()->isModified();
}

void MemoPage::syncModifiedFlag() {
  if (loading_) return;
  differs_ = differsFromSaved();
  editor_->document()->setModified(differs_);
}

bool MemoPage::differsFromSaved() {
  if (sinceSaved_.same()) return false;
  if (sinceSaved_.lengthsDiffer()) return true;
  // The stretch the edits touched, against the same stretch of the saved
  // text. The document's last position is its closing paragraph end, which
  // the saved text (without it) matches with a line feed.
  QTextDocument* doc = editor_->document();
  const auto from = static_cast<qsizetype>(sinceSaved_.head());
  const auto to = static_cast<qsizetype>(sinceSaved_.length() - sinceSaved_.tail());
  const qsizetype last = doc->characterCount() - 1;
  QTextCursor stretch(doc);
  stretch.setPosition(static_cast<int>(std::min(from, last)));
  stretch.setPosition(static_cast<int>(std::min(to, last)), QTextCursor::KeepAnchor);
  QString now = plainOf(stretch.selectedText());
  while (now.size() < to - from) now += QLatin1Char('\n');
  if (now.size() != to - from) {
    // Not the stretch asked for: compare the whole text.
    const bool differ = editor_->toPlainText() != savedText_;
    if (!differ) sinceSaved_.reset(static_cast<std::size_t>(doc->characterCount()));
    return differ;
  }
  const auto saved = [this](qsizetype i) { return i < savedText_.size() ? savedText_.at(i) : QChar(u'\n'); };
  const qsizetype n = now.size();
  qsizetype head = 0;
  while (head < n && now.at(head) == saved(from + head)) ++head;
  qsizetype tail = 0;
  while (tail < n - head && now.at(n - 1 - tail) == saved(from + n - 1 - tail)) ++tail;
  // What was found equal needs no comparing after the next edit.
  sinceSaved_.compared(static_cast<std::size_t>(head), static_cast<std::size_t>(tail));
  return head < n;
}

bool MemoPage::saveMemo() {
  finishLoadingNow();
  // One save at a time, in order: one still running saves an older text.
  finishSaving();
  const memo::MemoFile file(ctx().file(u8("备忘录.txt")).parent_path());
  // A memo that could not be read is never replaced by what the box holds;
  // once it is gone from its place, a save makes a new one.
  std::error_code ec;
  if (unreadable_ && (std::filesystem::exists(file.path(), ec) || ec)) {
    showMemoMessage(u8(kUnreadableSave));
    return false;
  }
  auto job = std::make_shared<SaveJob>();
  // Nothing changed: the file keeps exactly the bytes it had, also those the
  // box shows in another form.
  job->unchanged = savedBytes_ && !differs_;
  if (!job->unchanged) {
    job->raw = editor_->document()->toRawText();
    // Edits from here on are edits after the text being saved.
    sinceSnapshot_.emplace(static_cast<std::size_t>(editor_->document()->characterCount()));
  }
  job->savedText = savedText_;
  job->savedBytes = savedBytes_;
  job->keepsBytes = boxKeepsBytes_;
  job->dir = file.path().parent_path();
  job->autoBackup = autoBackup_->isChecked();
  job->now = ctx().platform.clock->now();
  startSaver(job);
  // The window goes on answering while the worker converts and writes.
  while (!job->done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return job->outcome == SaveJob::Outcome::Saved;
}

void MemoPage::finishSaving() {
  while (saving_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void MemoPage::startSaver(const std::shared_ptr<SaveJob>& job) {
  saving_ = job;
  saver_ = QThread::create([job] { job->run(); });
  connect(saver_, &QThread::finished, this, &MemoPage::onSaverDone);
  saver_->start();
}

void MemoPage::onSaverDone() {
  if (!saver_) return;
  saver_->wait();
  delete saver_;
  saver_ = nullptr;
  const auto job = saving_;
  if (job->savedBytes == savedBytes_) boxKeepsBytes_ = job->keepsBytes;
  if (job->outcome == SaveJob::Outcome::NeedsAnswer) {
    const auto title = u8("提醒");
    const auto question = u8(kBytesWillChange);
    const auto answer = questions_
                            ? questions_->ask(title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning)
                            : ctx().platform.questions->ask(window(), title, question,
                                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning);
    if (answer == QMessageBox::Yes) {
      job->confirmed = true;
      startSaver(job);
      return;
    }
    sinceSnapshot_.reset();
    saving_.reset();
    job->outcome = SaveJob::Outcome::Failed;
    job->done = true;
    showMemoMessage(u8(kNotSaved));
    return;
  }
  const bool saved = job->outcome == SaveJob::Outcome::Saved;
  if (saved && !job->unchanged) {
    // The text written is the saved text now; edits made while it was
    // written are changes after it.
    savedText_ = std::move(job->text);
    savedBytes_ = job->bytes;
    boxKeepsBytes_ = true;  // written from the box's text
    sinceSaved_ = *sinceSnapshot_;
  }
  sinceSnapshot_.reset();
  saving_.reset();
  job->done = true;
  syncModifiedFlag();
  showMemoMessage(saved ? u8("保存备忘录内容到文件成功！＾_＾") : u8("保存备忘录内容到文件失败！@_@ 请重新进行保存！"));
}

void MemoPage::appendMemoText(const QString& text) {
  // Appended after the whole memo, never in the middle of a load.
  finishLoadingNow();
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor cursor(editor_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(t);
  editor_->setTextCursor(cursor);
  editor_->ensureCursorVisible();
}

void MemoPage::insertMemoDateTime() {
  appendMemoText(fromGbkText(memo::insertedDateTime(ctx().platform.clock->now())));
}

void MemoPage::chooseMemoFont() {
  const auto chosen = chooser_(window(), look());
  if (!chosen) return;
  // A size beyond the memo's bounds is brought within them, as it would be
  // when read back at the next start.
  const memo::MemoFont font = memoFontOf(*chosen);
  MemoLook look = *chosen;
  look.font.setPointSize(static_cast<int>(font.size));
  applyLook(look);
  memo::writeMemoFont(ctx().settings, font);
}

void MemoPage::showMemoMessage(const QString& text) { message_->show(text); }

MemoLook MemoPage::look() const { return {editor_->font(), editor_->property("memoColour").value<QColor>()}; }

void MemoPage::applyLook(const MemoLook& look) {
  editor_->setFont(look.font);
  editor_->setProperty("memoColour", look.colour);
  // The editor's own style sheet wins over the skin's colours.
  editor_->setStyleSheet(QStringLiteral("QPlainTextEdit{color:%1;}").arg(look.colour.name()));
}

QMenu* MemoPage::contextMenu() {
  if (!menu_) {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("右键菜单"));
    auto add = [this](const char* text, auto slot) {
      auto* a = menu_->addAction(u8(text));
      connect(a, &QAction::triggered, this, slot);
      return a;
    };
    add("★将所选号码在挑码面版上显示★", [this] { showSelectionOnBoard(); });
    menu_->addSeparator();
    add("撤消(&Z)", [this] { editor_->undo(); })->setObjectName(QStringLiteral("undo"));
    menu_->addSeparator();
    add("剪切(&X)", [this] { editor_->cut(); })->setObjectName(QStringLiteral("cut"));
    add("复制(&C)", [this] { editor_->copy(); })->setObjectName(QStringLiteral("copy"));
    add("粘贴(&V)", [this] { editor_->paste(); })->setObjectName(QStringLiteral("paste"));
    add("删除(&D)", [this] { editor_->textCursor().removeSelectedText(); })->setObjectName(QStringLiteral("delete"));
    menu_->addSeparator();
    add("全选(&A)", [this] { editor_->selectAll(); });
  }
  const bool selection = editor_->textCursor().hasSelection();
  const bool writable = !editor_->isReadOnly();
  menu_->findChild<QAction*>(QStringLiteral("undo"))->setEnabled(editor_->document()->isUndoAvailable());
  menu_->findChild<QAction*>(QStringLiteral("cut"))->setEnabled(selection && writable);
  menu_->findChild<QAction*>(QStringLiteral("copy"))->setEnabled(selection);
  menu_->findChild<QAction*>(QStringLiteral("paste"))->setEnabled(writable && editor_->canPaste());
  menu_->findChild<QAction*>(QStringLiteral("delete"))->setEnabled(selection && writable);
  return menu_;
}

void MemoPage::showSelectionOnBoard() {
  QString selected = editor_->textCursor().selectedText();
  selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  board_.keepPastedNumbers(selected);
}

access::PageRules MemoPage::accessRules() const {
  return {objectName(),
          {{u8("D编辑框"), access::fixed(u8("备忘录")), access::fixed(u8("自由记事，按保存写入文件"))}},
          {},
          {u8("D编辑框")}};
}

}  // namespace corvanta::ui
