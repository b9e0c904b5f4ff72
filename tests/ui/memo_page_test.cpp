// The memo page: load, save with backups, date-time, font and menu, built
// alone over fakes; the menu's board item and the close question through the window.
#include <unistd.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "helpers/FakeRequests.h"
#include "memo/Memo.h"
#include "text/Files.h"
#include "text/Gb18030.h"
#include "text/Gbk.h"
#include "ui/app/NavButton.h"
#include "ui/board/BoardPage.h"
#include "ui/memo/MemoPage.h"
#include "ui/platform/Gbk.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {
std::optional<std::string> memoFile(testing::FakeWorld& world) { return text::readFile(world.dir / "备忘录.txt"); }
QString message(QWidget* root) { return find<QLabel>(root, QStringLiteral("D标签_备忘录提示"))->text(); }
const QString kSaved = QString::fromUtf8("保存备忘录内容到文件成功！＾_＾");
const QString kFailed = QString::fromUtf8("保存备忘录内容到文件失败！@_@ 请重新进行保存！");

// The memo page alone, over the fake platform and a fake of the board its menu feeds.
struct Alone : QWidget {
  explicit Alone(testing::FakeWorld& world) : ctx(world.platform()), page(new ui::MemoPage(ctx, board)) {
    page->setParent(this);
  }
  ~Alone() override { delete page; }
  ui::MemoPage* memoPage() const { return page; }
  ui::AppContext& context() { return ctx; }
  // What start-up does for the memo.
  void startUp() { page->loadMemo(); }
  ui::AppContext ctx;
  testing::FakePastedNumbers board;
  ui::MemoPage* page;
};
std::unique_ptr<Alone> alone(testing::FakeWorld& world) { return std::make_unique<Alone>(world); }
}  // namespace

class MemoPageTest : public QObject {
  Q_OBJECT

 private slots:
  void pageControls() {
    testing::FakeWorld world;
    auto w = alone(world);
    struct Case {
      const char* name;
      const char* text;
      QRect place;
    };
    const Case cases[] = {{"D按钮_设置字体", "设置字体", {104, 579, 200, 48}},
                          {"D按钮_插入日期时间", "插入日期时间", {334, 579, 200, 48}},
                          {"D按钮_保存", "保\u3000存", {564, 579, 200, 48}}};
    for (const auto& c : cases) {
      auto* b = find<QPushButton>(w.get(), QString::fromUtf8(c.name));
      QCOMPARE(b->text(), QString::fromUtf8(c.text));
      QCOMPARE(b->geometry(), c.place);
    }
    QCOMPARE(find<QCheckBox>(w.get(), QStringLiteral("D选择框_自动备份"))->geometry(), QRect(795, 587, 120, 32));
    QCOMPARE(w->memoPage()->editor()->geometry(), QRect(16, 16, 930, 546));
  }

  void loadAppliesTheStoredLookAndTheWholeFile() {
    testing::FakeWorld world;
    QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", text::gbk("第一行\r\n第二行") + "\x1a" + "more"));
    QVERIFY(
        text::writeFileAtomically(world.dir / "Corvanta.ini",
                                  text::gbk(
                                      "[备忘录参数]\r\n加粗=真\r\n倾斜=假\r\n下划线=真\r\n删除线=是\r\n"
                                      "字体名称=DejaVu Sans\r\n字体大小=15\r\n字体颜色=16711680\r\n自动备份=真\r\n")));
    auto w = alone(world);
    w->startUp();
    auto* memo = w->memoPage();
    QCOMPARE(memo->editor()->toPlainText(), QString::fromUtf8("第一行\n第二行\x1amore"));
    QVERIFY(!memo->isMemoModified());
    QVERIFY(memo->autoBackupBox()->isChecked());
    const auto look = memo->look();
    QCOMPARE(look.font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(look.font.pointSize(), 15);
    QVERIFY(look.font.bold());
    QVERIFY(!look.font.italic());
    QVERIFY(look.font.underline());
    QVERIFY(!look.font.strikeOut());
    QCOMPARE(look.colour, QColor(0, 0, 255));
  }

  void firstStartGivesAnEmptyMemo() {
    testing::FakeWorld world;
    auto w = alone(world);
    w->startUp();
    QCOMPARE(w->memoPage()->editor()->toPlainText(), QString());
    QVERIFY(!w->memoPage()->isMemoModified());
    QVERIFY(w->memoPage()->look().font.pointSize() > 0);
    QVERIFY(message(w.get()).isEmpty());
  }

  void saveWritesBackupsOncePerSecond() {
    testing::FakeWorld world;
    world.clock.set({2018, 2, 16, 9, 5, 7});
    auto w = alone(world);
    w->startUp();
    auto* memo = w->memoPage();
    QTest::mouseClick(memo->autoBackupBox(), Qt::LeftButton);
    QCOMPARE(w->context().settings.read("备忘录参数", "自动备份"), text::gbk("真"));
    memo->editor()->setPlainText(QString::fromUtf8("甲\n乙"));
    find<QPushButton>(w.get(), QStringLiteral("D按钮_保存"))->click();
    QCOMPARE(memoFile(world), text::gbk("甲\r\n乙"));
    QCOMPARE(message(w.get()), kSaved);
    QVERIFY(!find<QLabel>(w.get(), QStringLiteral("D标签_备忘录提示"))->isHidden());
    memo->appendMemoText(QStringLiteral("\r\nmore"));
    QVERIFY(memo->saveMemo());
    QVERIFY(memo->saveMemo());  // same second: no second backup
    const auto backup = world.dir / memo::backupFileName({2018, 2, 16, 9, 5, 7});
    QCOMPARE(text::readFile(backup), text::gbk("甲\r\n乙"));
    QCOMPARE(memoFile(world), text::gbk("甲\r\n乙\r\nmore"));
    // The saved text is the file's text: nothing is left to save.
    QVERIFY(!memo->isMemoModified());
    // An empty memo saves as an empty file.
    memo->autoBackupBox()->click();
    QCOMPARE(w->context().settings.read("备忘录参数", "自动备份"), text::gbk("假"));
    memo->editor()->clear();
    QVERIFY(memo->saveMemo());
    QCOMPARE(memoFile(world), std::string());
  }

  // Characters GBK cannot hold are saved and read back as typed; a memo file
  // written as GBK (with the single byte 0x80 for "€") reads as before.
  void everyCharacterIsSavedAndRead() {
    testing::FakeWorld world;
    const QString typed = QString::fromUtf8("表情😀 韩元₩ 欧元€\n龍 ḿ 〇");
    {
      auto w = alone(world);
      w->startUp();
      w->memoPage()->editor()->setPlainText(typed);
      QVERIFY(w->memoPage()->saveMemo());
      QCOMPARE(message(w.get()), kSaved);
    }
    const auto bytes = memoFile(world);
    QVERIFY(bytes);
    QCOMPARE(bytes->find('?'), std::string::npos);
    QCOMPARE(*bytes, text::gb18030("表情😀 韩元₩ 欧元€\r\n龍 ḿ 〇"));
    {
      auto w = alone(world);
      w->startUp();
      QCOMPARE(w->memoPage()->editor()->toPlainText(), typed);
      QVERIFY(!w->memoPage()->isMemoModified());
    }
    QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", text::gbk("旧备忘录\r\n") + "\x80" + "12 34"));
    auto w = alone(world);
    w->startUp();
    QCOMPARE(w->memoPage()->editor()->toPlainText(), QString::fromUtf8("旧备忘录\n€12 34"));
  }

  // The flag means "differs from the text last loaded or saved": an undo back
  // past a save counts as a change, an edit undone back to the saved text does
  // not, and a failed save leaves it set.
  void modifiedMeansDiffersFromTheSavedText() {
    testing::FakeWorld world;
    QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", text::gbk("甲")));
    auto w = world.makeWindow();
    w->startUp();
    auto* memo = w->memoPage();
    auto* editor = memo->editor();
    editor->moveCursor(QTextCursor::End);
    QVERIFY(!memo->isMemoModified());
    QTest::keyClicks(editor, QStringLiteral("xy"));
    QVERIFY(memo->isMemoModified());
    QVERIFY(memo->saveMemo());
    QVERIFY(!memo->isMemoModified());
    QVERIFY(!editor->document()->isModified());
    editor->undo();  // back to the loaded text, which is no longer the file's
    QCOMPARE(editor->toPlainText(), QString::fromUtf8("甲"));
    QVERIFY(memo->isMemoModified());
    QVERIFY(editor->document()->isModified());
    world.questions.answers = {QMessageBox::Cancel};
    QVERIFY(!w->requestClose());
    QCOMPARE(world.questions.asked.size(), 1);
    editor->redo();
    QVERIFY(!memo->isMemoModified());
    QVERIFY(w->requestClose());
    QCOMPARE(world.questions.asked.size(), 1);

    // An edit undone back to the saved text is no change.
    QTest::keyClicks(editor, QStringLiteral("z"));
    QVERIFY(memo->isMemoModified());
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(!memo->isMemoModified());

    // A save that fails leaves the memo modified.
    memo->appendMemoText(QStringLiteral("more"));
    std::filesystem::remove(world.dir / "备忘录.txt");
    std::filesystem::create_directory(world.dir / "备忘录.txt");
    QVERIFY(!memo->saveMemo());
    QVERIFY(memo->isMemoModified());
  }

  // A pasted Ctrl-Z is text: saved, loaded back whole at the next start, and
  // the save after that keeps everything after it.
  void aControlCharacterInTheMemoLosesNothing() {
    // Ctrl-Z and the zero byte once ended the text read from the file, and
    // the next save wrote only what came before them.
    for (const char control : {'\x1a', '\0'}) {
      testing::FakeWorld world;
      const QString typed = QString::fromUtf8("前面") + QChar(char16_t(control)) + QString::fromUtf8("后面\n第二行");
      const std::string stored = text::gb18030("前面") + control + text::gb18030("后面\r\n第二行");
      {
        auto w = alone(world);
        w->startUp();
        w->memoPage()->editor()->setPlainText(typed);
        QVERIFY(w->memoPage()->saveMemo());
      }
      QCOMPARE(*memoFile(world), stored);
      for (int start = 0; start < 2; ++start) {
        auto w = alone(world);
        w->startUp();
        QCOMPARE(w->memoPage()->editor()->toPlainText(), typed);
        w->memoPage()->appendMemoText(QStringLiteral("!"));
        w->memoPage()->editor()->undo();
        QVERIFY(w->memoPage()->saveMemo());
        QCOMPARE(*memoFile(world), stored);
      }
    }
  }

  // The memo's bytes change only where the player changed the text. A save
  // without an edit writes the file back byte for byte, whatever it holds.
  // Edits keep the bytes around them, also bytes that are no character; where
  // the file holds something the box cannot give back exactly, the player is
  // asked before it changes.
  void bytesNobodyEditedStayAsTheyWere() {
    struct Case {
      const char* name;
      std::string bytes;
      bool keptThroughEdits;
    };
    const Case cases[] = {
        {"bytes that are no character",
         text::gb18030("前面") + "\x81\x20" + text::gb18030("中间") + "\x84\x31\xA5\x30" +
             text::gb18030("后面\r\n末行") + "\xFE",
         true},
        {"zero, Ctrl-Z and broken bytes", std::string("a\0b\x1a", 4) + "\x81\x7F" + text::gb18030("尾"), true},
        {"a line break without its CR", text::gb18030("甲\n乙\r\n丙"), false},
        {"a CR alone", "x\ry", false},
        {"GBK's single-byte euro",
         "\x80"
         "12",
         false},
        {"a no-break space", text::gb18030("a\u00a0b"), false},
    };
    for (const Case& c : cases) {
      testing::FakeWorld world;
      QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", c.bytes));
      auto w = alone(world);
      w->startUp();
      auto* memo = w->memoPage();
      QVERIFY2(memo->saveMemo(), c.name);
      QVERIFY2(*memoFile(world) == c.bytes, c.name);

      QTextCursor start(memo->editor()->document());
      start.insertText(QString::fromUtf8("头"));
      memo->appendMemoText(QString::fromUtf8("新"));
      const std::string edited = text::gb18030("头") + c.bytes + text::gb18030("新");
      if (c.keptThroughEdits) {
        QVERIFY2(memo->saveMemo(), c.name);
        QVERIFY2(*memoFile(world) == edited, c.name);
        QVERIFY2(world.questions.asked.isEmpty(), c.name);
        continue;
      }
      world.questions.answers = {QMessageBox::No};
      QVERIFY2(!memo->saveMemo(), c.name);
      QCOMPARE(world.questions.asked.size(), 1);
      QVERIFY(world.questions.asked[0].text.contains(QString::fromUtf8("字节会改变")));
      QVERIFY2(*memoFile(world) == c.bytes, c.name);
      QVERIFY(memo->isMemoModified());
      world.questions.answers = {QMessageBox::Yes};
      QVERIFY2(memo->saveMemo(), c.name);
      QVERIFY2(*memoFile(world) != c.bytes, c.name);
      // Saved as the box shows it; the next edit asks nothing.
      QCOMPARE(*memoFile(world), ui::toMemoText(memo->editor()->toPlainText()));
      memo->appendMemoText(QStringLiteral("!"));
      QVERIFY2(memo->saveMemo(), c.name);
      QCOMPARE(world.questions.asked.size(), 2);
    }
  }

  // Something in the memo's place that cannot be read: the page says so, the
  // box does not pose as an empty memo, and no save replaces it.
  void anUnreadableMemoIsNeverReplaced() {
    const QString unreadable = QString::fromUtf8(
        "备忘录文件（备忘录.txt）无法读取！@_@ 为免覆盖其中的内容，备忘录不会保存。请检查文件的权限后重新启动本软件。");
    struct Case {
      const char* name;
      void (*make)(const std::filesystem::path&);
    };
    std::vector<Case> cases = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a link loop",
         [](const std::filesystem::path& p) {
           std::filesystem::create_symlink("loop.txt", p);
           std::filesystem::create_symlink("备忘录.txt", p.parent_path() / "loop.txt");
         }},
    };
    if (::geteuid() != 0)  // the superuser reads any file
      cases.push_back({"mode 000", [](const std::filesystem::path& p) {
                         QVERIFY(text::writeFileAtomically(p, "private"));
                         std::filesystem::permissions(p, std::filesystem::perms::none);
                       }});
    for (const auto& c : cases) {
      testing::FakeWorld world;
      const auto path = world.dir / "备忘录.txt";
      c.make(path);
      auto w = alone(world);
      w->startUp();
      auto* memo = w->memoPage();
      QVERIFY2(memo->memoUnreadable(), c.name);
      QCOMPARE(message(w.get()), unreadable);
      QVERIFY2(memo->editor()->isReadOnly(), c.name);
      QCOMPARE(memo->editor()->placeholderText(), unreadable);
      memo->appendMemoText(QStringLiteral("a result"));
      QVERIFY2(!memo->saveMemo(), c.name);
      QCOMPARE(message(w.get()),
               QString::fromUtf8("备忘录文件无法读取，为免覆盖其中的内容，没有保存！@_@ 请检查文件的权限。"));
      std::error_code ec;
      QVERIFY2(!std::filesystem::is_regular_file(path, ec) || !text::readFile(path) ||
                   *text::readFile(path) == "private",
               c.name);
      std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    }
  }

  // A large memo is read in the background: the window is usable at once,
  // the box is read-only and says it is loading, and a save or an appended
  // result meanwhile first brings in the whole memo.
  void aLargeMemoLoadsWithoutBlocking() {
    QString big;
    for (int i = 0; big.size() < 3 * 1024 * 1024; ++i)
      big += QString::fromUtf8("第%1行 备忘录内容 0123456789\n").arg(i);
    big += QString::fromUtf8("最后一行");
    const std::string bytes =
        text::gb18030(QString(big).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString());
    QVERIFY(bytes.size() > std::size_t(ui::MemoPage::kBackgroundLoadBytes));
    const QString loading = QString::fromUtf8("正在载入备忘录，请稍候...");
    {
      testing::FakeWorld world;
      QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", bytes));
      auto w = alone(world);
      w->startUp();
      auto* memo = w->memoPage();
      QVERIFY(memo->memoLoading());
      QVERIFY(memo->editor()->isReadOnly());
      QCOMPARE(memo->editor()->placeholderText(), loading);
      QVERIFY(!memo->isMemoModified());
      QTRY_VERIFY_WITH_TIMEOUT(!memo->memoLoading(), 60000);
      QCOMPARE(memo->editor()->toPlainText(), big);
      QVERIFY(!memo->editor()->isReadOnly());
      QVERIFY(!memo->isMemoModified());
      QVERIFY(!memo->editor()->document()->isUndoAvailable());
    }
    {
      // Saved while loading: the file keeps the whole memo.
      testing::FakeWorld world;
      QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", bytes));
      auto w = alone(world);
      w->startUp();
      QVERIFY(w->memoPage()->memoLoading());
      QVERIFY(w->memoPage()->saveMemo());
      QVERIFY(!w->memoPage()->memoLoading());
      QCOMPARE(*memoFile(world), bytes);
    }
    {
      // A result appended while loading goes after the whole memo.
      testing::FakeWorld world;
      QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", bytes));
      auto w = alone(world);
      w->startUp();
      QTest::qWait(1);
      w->memoPage()->appendMemoText(QStringLiteral("\nresult"));
      QCOMPARE(w->memoPage()->editor()->toPlainText(), big + QStringLiteral("\nresult"));
      QVERIFY(w->memoPage()->isMemoModified());
    }
  }

  // The flag is worked out from where each edit happened; whatever the
  // edits, it must say exactly whether the text differs from the saved one.
  // Random edits of a small alphabet (so edits often put back what was
  // there), undo and redo, against a plain comparison of the whole text.
  void modifiedFollowsAnyEditsExactly() {
    testing::FakeWorld world;
    const QString loaded = QString::fromUtf8("甲乙\nab\u00a0c\n\nxyz");
    QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", text::gb18030("甲乙\r\nab\u00a0c\r\n\r\nxyz")));
    auto w = alone(world);
    w->startUp();
    auto* memo = w->memoPage();
    auto* editor = memo->editor();
    QString saved = editor->toPlainText();
    QCOMPARE(saved, QString(loaded).replace(QChar(0xA0), QLatin1Char(' ')));
    // The no-break space writes back as a space: the first save asks once.
    world.questions.answers = {QMessageBox::Yes};
    const QString alphabet = QString::fromUtf8("a乙 \n\u00a0z");
    std::uint32_t seed = 38;
    auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int step = 0; step < 600; ++step) {
      const int length = editor->document()->characterCount() - 1;
      const int kind = next(10);
      if (kind == 0) {
        editor->undo();
      } else if (kind == 1) {
        editor->redo();
      } else if (kind == 2 && step % 7 == 0) {
        QVERIFY(memo->saveMemo());
        saved = editor->toPlainText();
      } else {
        QTextCursor c(editor->document());
        const int from = next(length + 1);
        c.setPosition(from);
        c.setPosition(std::min(length, from + next(3)), QTextCursor::KeepAnchor);
        QString put;
        for (int k = next(3); k > 0; --k) put += alphabet.at(next(static_cast<int>(alphabet.size())));
        c.insertText(put);
      }
      const bool differs = editor->toPlainText() != saved;
      QVERIFY2(memo->isMemoModified() == differs, qPrintable(QStringLiteral("step %1").arg(step)));
      QCOMPARE(editor->document()->isModified(), differs);
    }
  }

  // Edits made while a save is written are changes after the saved text.
  // When the write fails, the saved text stays what it was: an edit back to
  // it is no change, the rest stays modified.
  void typingWhileSavingCountsAfterTheSavedText() {
    for (const bool fails : {false, true}) {
      testing::FakeWorld world;
      QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", text::gb18030("甲")));
      auto w = alone(world);
      w->startUp();
      auto* memo = w->memoPage();
      auto* editor = memo->editor();
      memo->appendMemoText(QStringLiteral("x"));
      if (fails) {
        std::filesystem::remove(world.dir / "备忘录.txt");
        std::filesystem::create_directory(world.dir / "备忘录.txt");
      }
      // Typed once the save has begun: posted now, run while it is written.
      QMetaObject::invokeMethod(
          editor, [&] { memo->appendMemoText(QStringLiteral("y")); }, Qt::QueuedConnection);
      QCOMPARE(memo->saveMemo(), !fails);
      QCOMPARE(editor->toPlainText(), QString::fromUtf8("甲xy"));
      QVERIFY(memo->isMemoModified());
      QCOMPARE(message(w.get()), fails ? kFailed : kSaved);
      if (!fails) QCOMPARE(*memoFile(world), text::gb18030("甲x"));
      // Back to the text last saved.
      QTextCursor c(editor->document());
      c.setPosition(fails ? 1 : 2);
      c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      c.removeSelectedText();
      QVERIFY(!memo->isMemoModified());
      QVERIFY(!editor->document()->isModified());
    }
  }

  // A close asked for while a save is written waits for it: with nothing
  // typed meanwhile it closes without a question and the file holds the
  // memo; with something typed meanwhile it asks, and Yes saves that too.
  void closeDuringASaveWaitsForIt() {
    for (const bool typedMeanwhile : {false, true}) {
      testing::FakeWorld world;
      QVERIFY(text::writeFileAtomically(world.dir / "备忘录.txt", text::gb18030("甲")));
      auto w = world.makeWindow();
      w->startUp();
      auto* memo = w->memoPage();
      memo->appendMemoText(QStringLiteral("note"));
      world.questions.answers = {QMessageBox::Yes};
      if (typedMeanwhile)
        QMetaObject::invokeMethod(
            memo, [&] { memo->appendMemoText(QStringLiteral("!")); }, Qt::QueuedConnection);
      std::optional<bool> closes;
      bool savingAtClose = false;
      QMetaObject::invokeMethod(
          w.get(),
          [&] {
            savingAtClose = memo->memoSaving();
            closes = w->requestClose();
          },
          Qt::QueuedConnection);
      QVERIFY(memo->saveMemo());
      QVERIFY(savingAtClose);
      QCOMPARE(closes, std::optional<bool>(true));
      QCOMPARE(world.questions.asked.size(), typedMeanwhile ? 1 : 0);
      QCOMPARE(*memoFile(world), text::gb18030(typedMeanwhile ? "甲note!" : "甲note"));
      QVERIFY(!memo->isMemoModified());
    }
  }

  void aFailedSaveKeepsTheTextAndSaysSo() {
    testing::FakeWorld world;
    auto w = alone(world);
    w->startUp();
    std::filesystem::create_directory(world.dir / "备忘录.txt");
    w->memoPage()->editor()->setPlainText(QStringLiteral("keep me"));
    QVERIFY(!w->memoPage()->saveMemo());
    QCOMPARE(message(w.get()), kFailed);
    QCOMPARE(w->memoPage()->editor()->toPlainText(), QStringLiteral("keep me"));
  }

  void insertDateTimeAppendsAndMarksModified() {
    struct Case {
      text::LocalDateTime t;
      const char* inserted;
    };
    const Case cases[] = {{{2018, 2, 16, 9, 5, 7}, "\n【2018-2-16 9:5:7】\n"},
                          {{2018, 2, 16, 9, 5, 0}, "\n【2018-2-16 9:5:】\n"},
                          {{2018, 2, 16, 0, 0, 0}, "\n【2018-2-16 】\n"}};
    for (const auto& c : cases) {
      testing::FakeWorld world;
      world.clock.set(c.t);
      auto w = alone(world);
      w->startUp();
      auto* editor = w->memoPage()->editor();
      editor->setPlainText(QStringLiteral("x"));
      editor->document()->setModified(false);
      editor->moveCursor(QTextCursor::Start);
      find<QPushButton>(w.get(), QStringLiteral("D按钮_插入日期时间"))->click();
      QCOMPARE(editor->toPlainText(), QStringLiteral("x") + QString::fromUtf8(c.inserted));
      QVERIFY(w->memoPage()->isMemoModified());
      QCOMPARE(editor->textCursor().position(), editor->toPlainText().size());
    }
  }

  void fontChoiceIsAppliedAndStored() {
    testing::FakeWorld world;
    auto w = alone(world);
    w->startUp();
    auto* memo = w->memoPage();
    int asked = 0;
    memo->setFontChooser([&](QWidget*, const ui::MemoLook&) -> std::optional<ui::MemoLook> {
      ++asked;
      return std::nullopt;
    });
    find<QPushButton>(w.get(), QStringLiteral("D按钮_设置字体"))->click();
    QCOMPARE(asked, 1);
    QVERIFY(w->context().settings.read("备忘录参数", "字体名称").empty());
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSize(17);
    f.setItalic(true);
    f.setStrikeOut(true);
    memo->setFontChooser([&](QWidget*, const ui::MemoLook&) {
      return std::optional<ui::MemoLook>({f, QColor(1, 2, 3)});
    });
    memo->chooseMemoFont();
    QCOMPARE(memo->editor()->font().pointSize(), 17);
    QVERIFY(memo->editor()->font().italic());
    const auto& ini = w->context().settings;
    QCOMPARE(ini.read("备忘录参数", "字体名称"), std::string("DejaVu Serif"));
    QCOMPARE(ini.read("备忘录参数", "字体大小"), std::string("17"));
    QCOMPARE(ini.read("备忘录参数", "字体颜色"), std::to_string(1 + 256 * 2 + 65536 * 3));
    QCOMPARE(ini.read("备忘录参数", "倾斜"), text::gbk("真"));
    QCOMPARE(ini.read("备忘录参数", "加粗"), text::gbk("假"));
    QCOMPARE(ini.read("备忘录参数", "删除线"), text::gbk("真"));
    // The next start shows the same look.
    auto again = alone(world);
    again->startUp();
    QCOMPARE(again->memoPage()->look().font.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(again->memoPage()->look().colour, QColor(1, 2, 3));
  }

  // A stored size outside 6..72 points (or none) reads as 12, a colour outside
  // 0..16777215 as black; a size chosen beyond the bounds is kept within them.
  void fontSizeAndColourStayWithinBounds() {
    struct Case {
      const char* size;
      const char* colour;
      int pointSize;
      QColor colour_;
    };
    const Case cases[] = {{"500", "-1", 12, QColor(0, 0, 0)},
                          {"0", "99999999", 12, QColor(0, 0, 0)},
                          {"-3", "x", 12, QColor(0, 0, 0)},
                          {"73", "255", 12, QColor(255, 0, 0)},
                          {"6", "16777215", 6, QColor(255, 255, 255)},
                          {"72", "65280", 72, QColor(0, 255, 0)}};
    for (const auto& c : cases) {
      testing::FakeWorld world;
      QVERIFY(text::writeFileAtomically(world.dir / "Corvanta.ini",
                                        text::gbk(std::string("[备忘录参数]\r\n字体大小=") + c.size +
                                                  "\r\n字体颜色=" + c.colour + "\r\n")));
      auto w = alone(world);
      w->startUp();
      QCOMPARE(w->memoPage()->look().font.pointSize(), c.pointSize);
      QCOMPARE(w->memoPage()->look().colour, c.colour_);
    }
    testing::FakeWorld world;
    auto w = alone(world);
    w->startUp();
    QFont huge(QStringLiteral("DejaVu Sans"));
    huge.setPointSize(500);
    w->memoPage()->setFontChooser([&](QWidget*, const ui::MemoLook&) {
      return std::optional<ui::MemoLook>({huge, QColor(0, 0, 0)});
    });
    w->memoPage()->chooseMemoFont();
    QCOMPARE(w->memoPage()->editor()->font().pointSize(), 72);
    QCOMPARE(w->context().settings.read("备忘录参数", "字体大小"), std::string("72"));
  }

  void contextMenuItemsAndEditCommands() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* editor = w->memoPage()->editor();
    auto* menu = w->memoPage()->contextMenu();
    QCOMPARE(menu->objectName(), QString::fromUtf8("右键菜单"));
    QStringList items;
    for (auto* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, QString::fromUtf8(
                        "★将所选号码在挑码面版上显示★|-|撤消(&Z)|-|剪切(&X)|复制(&C)|粘贴(&V)|删除(&D)|-|全选(&A)")
                        .split('|'));
    editor->setPlainText(QStringLiteral("abc def"));
    menu = w->memoPage()->contextMenu();
    QVERIFY(!menu->actions()[4]->isEnabled());  // cut needs a selection
    menu->actions()[9]->trigger();              // select all
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("abc def"));
    menu->actions()[0]->trigger();  // the selection goes to the board
    QCOMPARE(w->board.kept, QStringList{QStringLiteral("abc def")});
    menu = w->memoPage()->contextMenu();
    QVERIFY(menu->actions()[4]->isEnabled());
    menu->actions()[7]->trigger();  // delete
    QCOMPARE(editor->toPlainText(), QString());
    menu = w->memoPage()->contextMenu();
    QVERIFY(menu->actions()[2]->isEnabled());
    menu->actions()[2]->trigger();  // undo
    QCOMPARE(editor->toPlainText(), QStringLiteral("abc def"));
  }

  // The first item keeps on the board exactly the numbers of the selection.
  void menuShowsTheSelectedNumbersOnTheBoard() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* pasted = w->findChild<QWidget*>(QStringLiteral("A编辑框_杀码出码"));
    if (!pasted) QSKIP("the board's pasted-number box is not on this build yet");
    auto* editor = w->memoPage()->editor();
    editor->setPlainText(QString::fromUtf8("头 07 ０８\n49 和 5\n尾"));
    QTextCursor c(editor->document());
    c.setPosition(2);
    c.setPosition(QString::fromUtf8("头 07 ０８\n49 和").size(), QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
    w->memoPage()->contextMenu()->actions()[0]->trigger();
    QString boxText;
    if (auto* e = qobject_cast<QPlainTextEdit*>(pasted)) boxText = e->toPlainText();
    else if (auto* e = qobject_cast<QTextEdit*>(pasted)) boxText = e->toPlainText();
    else if (auto* e = qobject_cast<QLineEdit*>(pasted)) boxText = e->text();
    QCOMPARE(boxText, QString::fromUtf8("07 ０８\n49 和"));
    QVERIFY(find<QRadioButton>(w.get(), QStringLiteral("A单选框_出码"))->isChecked());
    QVERIFY(!find<QRadioButton>(w.get(), QStringLiteral("A单选框_杀码"))->isChecked());
    for (int n = 1; n <= 49; ++n) QCOMPARE(w->boardPage()->ball(n)->showsKilled(), !(n == 7 || n == 8 || n == 49));
  }

  void closeQuestionAnswers() {
    struct Case {
      QMessageBox::StandardButton answer;
      bool keepOnTop;
      bool closes;
      bool saved;
      bool onTopAfter;
    };
    const Case cases[] = {
        {QMessageBox::Yes, false, true, true, false},
        {QMessageBox::No, false, true, false, false},
        {QMessageBox::Cancel, true, false, false, true},
        {QMessageBox::Cancel, false, false, false, false},
    };
    for (const auto& c : cases) {
      testing::FakeWorld world;
      auto w = world.makeWindow();
      w->startUp();
      auto* top = find<QCheckBox>(w.get(), QStringLiteral("F选择框_窗口置顶"));
      if (top->isChecked() != c.keepOnTop) top->click();
      w->setAlwaysOnTop(c.keepOnTop);
      w->memoPage()->appendMemoText(QStringLiteral("note"));
      world.questions.answers = {c.answer};
      QCOMPARE(w->requestClose(), c.closes);
      QCOMPARE(world.questions.asked.size(), 1);
      QCOMPARE(world.questions.asked[0].text, QString::fromUtf8("内容已经被修改，是否保存？"));
      QCOMPARE(world.questions.asked[0].title, QString::fromUtf8("提醒"));
      QCOMPARE(world.questions.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      QCOMPARE(world.questions.asked[0].icon, QMessageBox::Question);
      QCOMPARE(memoFile(world).has_value(), c.saved);
      if (!c.closes) QCOMPARE(w->isAlwaysOnTop(), c.onTopAfter);
    }
  }

  // Yes with a save that fails keeps the window open on the memo page.
  void closeKeepsTheWindowWhenTheSaveFails() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->startUp();
    std::filesystem::create_directory(world.dir / "备忘录.txt");
    w->memoPage()->appendMemoText(QStringLiteral("unsaved"));
    world.questions.answers = {QMessageBox::Yes};
    QVERIFY(!w->requestClose());
    QCOMPARE(message(w.get()), kFailed);
    QCOMPARE(w->pageTabs()->currentIndex(), 4);
    QVERIFY(w->navButton(5)->isSelected());
    QVERIFY(!w->navButton(1)->isSelected());
  }
};

QTEST_MAIN(MemoPageTest)
#include "memo_page_test.moc"
