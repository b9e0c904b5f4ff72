// The copy button of the board: clipboard text, the memo question and always-on-top.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "helpers/FakePlatform.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/app/NavButton.h"
#include "ui/board/BoardPage.h"
#include "ui/board/CopyRemaining.h"
#include "ui/memo/MemoPage.h"
#include "ui/platform/Gbk.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

// Records the always-on-top state the window had while the question was up.
class WatchingQuestions : public ui::Questions {
 public:
  // Must be set before any question is asked, since ask reads the window's always-on-top state
  // through it.
  ui::MainWindow* window = nullptr;
  QMessageBox::StandardButton answer = QMessageBox::No;
  // One entry per question, in the order asked, paired with the same entry of texts.
  QList<bool> onTopWhileAsked;
  QStringList texts;
  // Every question gets the same fixed answer, so a test sets answer beforehand instead of
  // scripting a queue.
  QMessageBox::StandardButton ask(QWidget*, const QString&, const QString& text, QMessageBox::StandardButtons,
                                  QMessageBox::Icon) override {
    onTopWhileAsked << window->isAlwaysOnTop();
    texts << text;
    return answer;
  }
};

// The heading every copied text starts with; the site macro is pasted in by literal concatenation,
// so it must expand to a string literal.
QString head() {
  return QStringLiteral("\r\nCorvanta2018\r\n") + QString::fromUtf8("官方网站：") + CORVANTA_DEFAULT_SITE "\r\n\r\n";
}

}  // namespace

class CopyRemainingTest : public QObject {
  Q_OBJECT

 private slots:
  void numbersOnlyTextOnTheClipboardAndNoMemo() {
    testing::FakeWorld world;
    world.clock.set({2018, 2, 16, 9, 5, 0});
    auto w = world.makeWindow();
    w->startUp();
    find<QCheckBox>(w.get(), QStringLiteral("F选择框_挑码结果只显示号码"))->click();
    // Kills 47 balls, leaving only 03 and 40, hence the count of two in the expected text.
    for (int n = 1; n <= 49; ++n)
      if (n != 3 && n != 40) w->boardPage()->ball(n)->click();
    // Exactly one answer is scripted; a second question would fail the test in ScriptedQuestions.
    world.questions.answers = {QMessageBox::No};
    w->boardPage()->copyButton()->click();
    // The clock is 9:05:00, and the expected stamp reads 9:5: with no zero padding and nothing
    // after the last colon.
    const QString expected = head() + QString::fromUtf8("挑码结果：03 40 (共２码)\r\n\r\n【2018-2-16 9:5:】\r\n");
    QCOMPARE(world.clipboard.value, expected);
    QCOMPARE(ui::fromGbk(w->copyRemaining()->lastCopyText()), expected);
    QCOMPARE(world.questions.asked.size(), 1);
    QCOMPARE(world.questions.asked[0].text, QString::fromUtf8("挑码结果已经复制到剪贴板，是否保存到备忘录？"));
    QCOMPARE(world.questions.asked[0].title, QString::fromUtf8("提醒"));
    QCOMPARE(world.questions.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // No: the memo and the page stay as they were.
    QVERIFY(w->memoPage()->editor()->toPlainText().isEmpty());
    // Index 0 is the board page; answering No must not switch to the memo.
    QCOMPARE(w->pageTabs()->currentIndex(), 0);
    QVERIFY(!text::fileExists(world.dir / "备忘录.txt"));
  }

  void yesAppendsToTheMemoAndSavesIt() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->startUp();
    find<QCheckBox>(w.get(), QStringLiteral("F选择框_挑码面版排列1生肖"))->click();
    w->memoPage()->editor()->setPlainText(QStringLiteral("before"));
    // 鼠's four numbers (11 23 35 47) are killed, so its row is empty and 49 - 4 = 45 numbers
    // remain.
    w->boardPage()->zodiacButton(11)->click();  // 鼠 killed
    world.questions.answers = {QMessageBox::Yes};
    w->boardPage()->copyButton()->click();
    const QString copied = world.clipboard.value;
    QVERIFY(copied.startsWith(head() + QString::fromUtf8("鼠：            \r\n牛：10 22 34 46 \r\n")));
    QVERIFY(copied.endsWith(QString::fromUtf8("猪：12 24 36 48 \r\n\r\n号码数：45码\r\n\r\n【2018-2-16 13:5:9】\r\n")));
    // Yes moves to the memo page: tab index 4, which is navigation button 5.
    QCOMPARE(w->pageTabs()->currentIndex(), 4);
    QVERIFY(w->navButton(5)->isSelected());
    QVERIFY(!w->navButton(1)->isSelected());
    QString inMemo = copied;
    // The editor holds plain \n line ends, while the file on disk keeps \r\n and GBK bytes.
    inMemo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(w->memoPage()->editor()->toPlainText(), QStringLiteral("before") + inMemo);
    QCOMPARE(text::readFile(world.dir / "备忘录.txt"), ui::toGbk(QStringLiteral("before") + copied));
    // Saved as it stands: closing has nothing left to ask about.
    QVERIFY(!w->memoPage()->isMemoModified());
  }

  void numberOrderIsTheDefault() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->startUp();
    world.questions.answers = {QMessageBox::No};
    // Nothing is killed and no arrangement is ticked, so all 49 numbers appear, starting with the
    // 狗 row.
    w->copyRemaining()->copyRemainingNumbers();
    QVERIFY(
        world.clipboard.value.startsWith(head() + QString::fromUtf8("狗：01 13 25 37 49 \r\n鸡：02 14 26 38 \r\n")));
    QVERIFY(world.clipboard.value.contains(QString::fromUtf8("号码数：49码")));
  }

  // The window leaves the top while the question is up and returns only when
  // F选择框_窗口置顶 is ticked.
  void alwaysOnTopAroundTheQuestion() {
    // Each state of F选择框_窗口置顶 gets a fresh world and window, so one run cannot affect the other.
    for (const bool ticked : {true, false}) {
      testing::FakeWorld world;
      WatchingQuestions questions;
      auto platform = world.platform();
      platform.questions = &questions;
      ui::MainWindow w(platform);
      questions.window = &w;
      w.startUp();
      auto* top = find<QCheckBox>(&w, QStringLiteral("F选择框_窗口置顶"));
      // Clicks only when the box differs, leaving it ticked as wanted whatever its default.
      if (top->isChecked() != ticked) top->click();
      w.setAlwaysOnTop(true);
      w.boardPage()->copyButton()->click();
      // Exactly one question came, and the window was off the top while it was up.
      QCOMPARE(questions.onTopWhileAsked, QList<bool>{false});
      QCOMPARE(w.isAlwaysOnTop(), ticked);
    }
  }
};

QTEST_MAIN(CopyRemainingTest)
#include "copy_remaining_test.moc"
