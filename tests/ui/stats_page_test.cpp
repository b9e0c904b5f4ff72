// The statistics page: its controls, the token and segment buttons, the hint
// line's timer rule, the count (small inputs at once, large ones in a worker
// thread) and the two export buttons. The page is built alone over fakes; the
// export to the memo is also followed through the window.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "helpers/FakeRequests.h"
#include "settings/SettingsFile.h"
#include "stats/StatisticsCounter.h"
#include "stats/StatsExport.h"
#include "text/Files.h"
#include "ui/app/NavButton.h"
#include "ui/memo/MemoPage.h"
#include "ui/platform/Gbk.h"
#include "ui/stats/StatsPage.h"

using namespace corvanta;
using corvanta::testing::find;
using ui::u8;

namespace {

// Repeats `unit` until the input is large enough to be counted in a worker thread.
QString largeInput(const QString& unit) {
  QString big;
  while (static_cast<std::size_t>(big.size()) < ui::StatsPage::kBackgroundChars) big += unit;
  return big;
}

QString reportOf(const QString& input, bool filter = true) {
  return ui::fromGbkText(stats::statisticsReport(ui::toGbkText(input), filter));
}

void click(QWidget* root, const char* name) { find<QPushButton>(root, u8(name))->click(); }

QString repeated(const QString& unit, int times) {
  QString s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

// Pastes `text` with Ctrl+V as a user does and lets the box take it all in.
void pasteInto(ui::StatsInputBox* box, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  while (box->isPasting()) QCoreApplication::processEvents();
}

void placeCursor(QPlainTextEdit* box, int anchor, int position) {
  QTextCursor c(box->document());
  c.setPosition(anchor);
  c.setPosition(position, QTextCursor::KeepAnchor);
  box->setTextCursor(c);
}

// The statistics page alone, over the fake platform and a fake of the memo it exports to.
struct Alone : QWidget {
  explicit Alone(testing::FakeWorld& world) : ctx(world.platform()), page(new ui::StatsPage(ctx, memo)) {
    page->setParent(this);
  }
  ~Alone() override { delete page; }
  ui::StatsPage* statsPage() const { return page; }
  ui::AppContext& context() { return ctx; }
  ui::AppContext ctx;
  testing::FakeMemoKeeper memo;
  ui::StatsPage* page;
};
std::unique_ptr<Alone> alone(testing::FakeWorld& world) { return std::make_unique<Alone>(world); }

}  // namespace

class StatsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsStandAtTheirPlaces() {
    testing::FakeWorld world;
    auto w = alone(world);
    struct Expect {
      const char* name;
      const char* caption;
      QRect place;
    };
    const Expect expected[] = {
        {"T按钮1", "01", {668, 95, 36, 36}},
        {"T按钮7", "07", {916, 95, 36, 36}},
        {"T按钮49", "49", {916, 341, 36, 36}},
        {"T按钮_红波", "红", {376, 28, 56, 24}},
        {"T按钮_蓝波", "蓝", {490, 28, 56, 24}},
        {"T按钮_大", "大", {604, 28, 56, 24}},
        {"T按钮_合单", "合单", {376, 112, 46, 24}},
        {"T按钮_小双", "小双", {614, 112, 46, 24}},
        {"T按钮_13合", "13合", {604, 196, 56, 24}},
        {"T按钮_4尾", "4尾", {604, 476, 56, 24}},
        {"T按钮_鼠", "鼠", {668, 28, 46, 24}},
        {"T按钮_猪", "猪", {906, 56, 46, 24}},
        {"T按钮_段", "段", {782, 392, 56, 24}},
        {"T按钮_1段", "1段", {839, 392, 56, 24}},
        {"T按钮_7段", "7段", {896, 420, 56, 24}},
        {"T按钮_土", "土", {896, 448, 56, 24}},
        {"T按钮_9尾", "9尾", {896, 476, 56, 24}},
        {"T按钮_清空", "清 空", {668, 510, 217, 56}},
        {"T按钮_清空上", "上", {887, 510, 64, 28}},
        {"T按钮_清空下", "下", {887, 538, 64, 28}},
        {"T按钮_统计", "统　计", {668, 576, 283, 56}},
        {"T按钮_复制统计结果", "复制统计结果", {376, 510, 283, 56}},
        {"T按钮_复制统计结果到备忘录", "复制到备忘录", {376, 576, 283, 56}},
    };
    for (const auto& e : expected) {
      auto* b = find<QPushButton>(w.get(), u8(e.name));
      QCOMPARE(b->text(), u8(e.caption));
      QCOMPARE(b->geometry(), e.place);
    }
    // 164 token buttons: 49 numbers and 115 classes, each appending its caption.
    auto* page = w->statsPage();
    int tokens = 0;
    for (auto* b : page->findChildren<QPushButton*>()) {
      const QString n = b->objectName();
      const bool number = n.startsWith(u8("T按钮")) && n.mid(3).toInt() > 0;
      const bool control = n == u8("T按钮_段") || n.startsWith(u8("T按钮_清空")) || n.startsWith(u8("T按钮_复制")) ||
                           n == u8("T按钮_统计");
      if (!number && !control && n.startsWith(u8("T按钮_"))) ++tokens;
      if (number) ++tokens;
    }
    QCOMPARE(tokens, 164);
    QVERIFY(page->hintLabel()->isHidden());
    QCOMPARE(page->hintLabel()->geometry(), QRect(12, 280, 355, 88));
    QCOMPARE(page->hintTimer()->objectName(), u8("T时钟"));
    QCOMPARE(find<QWidget>(w.get(), u8("T编辑框_统计内容框"))->geometry(), QRect(12, 36, 355, 277));
    QCOMPARE(find<QWidget>(w.get(), u8("T编辑框_统计结果框"))->geometry(), QRect(12, 347, 355, 285));
    QVERIFY(find<QWidget>(w.get(), u8("T编辑框_统计结果后台"))->isHidden());
  }

  void tokenButtonsAppendTheirCaptionAndASpace() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    page->input()->setPlainText(u8("旧"));
    click(w.get(), "T按钮5");
    click(w.get(), "T按钮5");
    click(w.get(), "T按钮_红波");
    click(w.get(), "T按钮_3余1");
    click(w.get(), "T按钮_鼠");
    QCOMPARE(page->input()->toPlainText(), u8("旧05 05 红 3余1 鼠 "));
    QCOMPARE(page->input()->textCursor().position(), page->input()->toPlainText().size());
    page->result()->setPlainText(u8("结果"));
    click(w.get(), "T按钮_清空上");
    QVERIFY(page->input()->toPlainText().isEmpty());
    QCOMPARE(page->result()->toPlainText(), u8("结果"));
    page->input()->setPlainText(u8("01"));
    click(w.get(), "T按钮_清空下");
    QVERIFY(page->result()->toPlainText().isEmpty());
    page->result()->setPlainText(u8("结果"));
    click(w.get(), "T按钮_清空");
    QVERIFY(page->input()->toPlainText().isEmpty());
    QVERIFY(page->result()->toPlainText().isEmpty());
    QVERIFY(page->hintLabel()->isHidden());
  }

  void segmentRangeAppendsOrHints() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    auto* b1 = find<QLineEdit>(w.get(), u8("T编辑框_段数1"));
    auto* b2 = find<QLineEdit>(w.get(), u8("T编辑框_段数2"));

    b2->setText(u8("7"));
    click(w.get(), "T按钮_段");
    QCOMPARE(world.beeper.beeps, 1);
    QVERIFY(page->hintLabel()->isVisible() || !page->hintLabel()->isHidden());
    QCOMPARE(page->hintLabel()->text(), u8("请输入段数 --->"));
    QVERIFY(page->input()->toPlainText().isEmpty());

    page->hideCounterHint();
    b1->setText(u8("5"));
    b2->setText(u8("05"));
    click(w.get(), "T按钮_段");
    QCOMPARE(world.beeper.beeps, 2);
    QCOMPARE(page->hintLabel()->text(), u8("请输入正确的段数 --->"));

    page->hideCounterHint();
    b1->setText(u8("3.5"));
    b2->setText(u8("7"));
    click(w.get(), "T按钮_段");
    b1->setText(u8("7"));
    b2->setText(u8("3"));
    click(w.get(), "T按钮_段");
    QCOMPARE(page->input()->toPlainText(), u8("3.5 04 05 06 07 07 06 05 04 03 "));
    QCOMPARE(b1->text(), u8("7"));
    QCOMPARE(world.beeper.beeps, 2);
    QVERIFY(page->hintLabel()->isHidden());
  }

  void aSecondHintKeepsTheFirstHintsSchedule() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    auto* timer = page->hintTimer();
    QVERIFY(!timer->isActive());
    page->showCounterHint(u8("一"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 5000);
    const int firstSchedule = timer->timerId();
    page->showCounterHint(u8("二"));
    // The text is replaced, the running timer is not restarted.
    QCOMPARE(page->hintLabel()->text(), u8("二"));
    QCOMPARE(timer->timerId(), firstSchedule);
    page->hideCounterHint();  // the tick
    QVERIFY(page->hintLabel()->isHidden());
    QVERIFY(!timer->isActive());
    page->showCounterHint(u8("三"));
    QVERIFY(timer->isActive());
    QVERIFY(!page->hintLabel()->isHidden());
  }

  void countingReplacesTheResultAndHonoursTheBracketOption() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    page->input()->setPlainText(u8("01 01 02"));
    page->result()->setPlainText(u8("旧结果"));
    click(w.get(), "T按钮_统计");
    QCOMPARE(page->result()->toPlainText(), reportOf(u8("01 01 02")));
    QCOMPARE(page->input()->toPlainText(), u8("01 01 02"));

    // With the bracket filter off, the period's digits count too.
    page->input()->setPlainText(u8("(2018001期)05"));
    auto options = w->context().options.now();
    options.filterBrackets = false;
    w->context().options.set(options);
    page->runStatistics();
    QVERIFY(page->result()->toPlainText().startsWith(u8("【综合统计】(总次数:５次)")));

    // The record query's feed: lines appended, then counted.
    page->input()->clear();
    page->appendInputLines({u8("01 02"), u8("03")});
    page->runStatistics();
    QCOMPARE(page->result()->toPlainText(), reportOf(u8("01 02\n03"), false));
  }

  void aLargeInputIsCountedInAWorkerThread() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    const QString big = largeInput(u8("(2018001期) 01 红单 鼠\n"));
    page->input()->setPlainText(big);
    page->runStatistics();
    QVERIFY(page->isCounting());
    // The page stays usable meanwhile.
    click(w.get(), "T按钮_统计");  // a second press starts over; the last count's report is the one shown
    click(w.get(), "T按钮7");
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 60000);
    QCOMPARE(page->result()->toPlainText(), reportOf(big));

    // A count started later wins over a large one still running.
    page->runStatistics();
    QVERIFY(page->isCounting());
    page->input()->setPlainText(u8("01"));
    page->runStatistics();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 60000);
    QCOMPARE(page->result()->toPlainText(), reportOf(u8("01")));
  }

  // The count reads the box without toPlainText() when it holds few lines;
  // what it reads must be the same text in every shape of box.
  void theCountReadsTheBoxAsItsPlainText() {
    QPlainTextEdit box;
    const QString oddChars = u8("01\u00A0红单\u2028鼠\u2029 (05)\t");
    QString manyLines;
    for (int i = 0; i < 100; ++i) manyLines += oddChars + QString::number(i) + u'\n';
    const QString cases[] = {
        QString(), u8("01 红单"), oddChars, oddChars + u'\n' + oddChars + u'\n', QString(40000, u'(') + u8("05"),
        manyLines, u8("\n\n")};
    for (const QString& text : cases) {
      box.setPlainText(text);
      QCOMPARE(ui::plainTextOf(&box), box.toPlainText());
      box.clear();
      box.insertPlainText(text);  // typed or pasted rather than set
      QCOMPARE(ui::plainTextOf(&box), box.toPlainText());
    }
  }

  // A paste of any shape leaves the box with the text Qt's own paste gives
  // (into an empty box, the middle of a line, over a selection), long lines
  // kept in pieces; one undo takes the paste back and redo puts it again,
  // seams and all. Each paste is made in one go and one line or piece a turn.
  void aPasteOfAnyShapeKeepsItsText() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* box = w->statsPage()->input();
    box->setFocus();
    const QString longLine = repeated(u8("01 红单 "), 3000);
    const QString longWord(20000, QChar(u'红'));
    const QString manyLines = repeated(u8("(2018001期) 05 12 鼠\r\n"), 200);
    struct Case {
      const char* name;
      QString before;
      int anchor, position;
      QString paste;
    };
    const Case cases[] = {
        {"lines", QString(), 0, 0, manyLines},
        {"one long line", QString(), 0, 0, longLine},
        {"one endless word", QString(), 0, 0, longWord},
        {"surrogate pairs", QString(), 0, 0, repeated(u8("\U00020000"), 5000)},
        {"every break and long lines", QString(), 0, 0,
         u8("a\r") + longLine + u8("\n\u2029") + longWord + u8("\r\n\r\nb") + QChar(0xFDD0) +
             u8("c\u00A0d\u2028e\n\r")},
        {"many lines then a long one", QString(), 0, 0, manyLines + longWord + u8("\n") + manyLines},
        {"into the middle of a line", u8("xxxyyy"), 3, 3, longLine + u8("\n") + longWord},
        {"over a selection", u8("xxxyyy\nzz"), 2, 8, longWord + u8("\r\n") + longLine},
        {"breaks only", u8("x"), 1, 1, u8("\n\n\r\n\r")},
    };
    for (const Case& c : cases) {
      for (const qint64 stretch : {qint64(1) << 40, qint64(0)}) {
        QPlainTextEdit qtBox;
        qtBox.setPlainText(c.before);
        placeCursor(&qtBox, c.anchor, c.position);
        QApplication::clipboard()->setText(c.paste);
        qtBox.paste();
        const QString expected = qtBox.toPlainText();

        box->setPasteStretch(stretch);
        box->setPlainText(c.before);
        placeCursor(box, c.anchor, c.position);
        pasteInto(box, c.paste);
        QVERIFY2(box->text() == expected, c.name);
        QVERIFY2(box->textCursor().position() == box->document()->characterCount() - 1 - (c.before.size() - c.position),
                 c.name);
        if (c.before.isEmpty()) {
          for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.length() <= ui::StatsInputBox::kPieceChars + 1, c.name);
        }
        box->undo();
        QVERIFY2(box->text() == c.before, c.name);
        box->redo();
        QVERIFY2(box->text() == expected, c.name);
      }
    }
    // The count reads the box's text.
    box->setPasteStretch(20);
    box->clear();
    pasteInto(box, u8("(2018001期) 05 12\r\n") + repeated(u8("01 红单 "), 1500));
    w->statsPage()->runStatistics();
    QCOMPARE(w->statsPage()->result()->toPlainText(), reportOf(box->text()));
    QVERIFY(!box->text().contains(u8("单\n")));
  }

  // While a paste is taken in a stretch at a time the box is read-only; a
  // count asked for then counts the whole paste, a token goes after it, and
  // emptying the box drops the rest of it.
  void thePageWaitsForAPasteBeingTakenIn() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    auto* box = page->input();
    box->setFocus();
    box->setPasteStretch(0);
    const QString text = repeated(u8("(2018001期) 05 12 鼠\n"), 200) + repeated(u8("01 红单 "), 1500);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box->isPasting());
    QVERIFY(box->isReadOnly());
    click(w.get(), "T按钮_统计");
    QVERIFY(page->isReportPending());
    QVERIFY(page->result()->toPlainText().isEmpty());
    click(w.get(), "T按钮7");
    QTRY_VERIFY(!box->isPasting());
    QVERIFY(!box->isReadOnly());
    QCOMPARE(page->result()->toPlainText(), reportOf(text));
    QCOMPARE(box->text(), text + u8("07 "));
    box->clear();

    // Emptying the box drops what is left of the paste.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box->isPasting());
    click(w.get(), "T按钮_清空上");
    QVERIFY(!box->isPasting());
    QCoreApplication::processEvents();
    QVERIFY(box->text().isEmpty());

    // ... unless a count of it was asked for: the count gets it all first.
    page->result()->clear();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    click(w.get(), "T按钮_统计");
    click(w.get(), "T按钮_清空上");
    QVERIFY(box->text().isEmpty());
    QCOMPARE(page->result()->toPlainText(), reportOf(text));
  }

  // Editing where a long line is cut into pieces: Backspace and Delete remove
  // the character beyond the seam, Enter makes a line break, a copy has no
  // break at a seam; each is one step for undo.
  void editingAcrossASeam() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* box = w->statsPage()->input();
    box->setFocus();
    const int piece = ui::StatsInputBox::kPieceChars;
    const QString line =
        QString(piece, u'a') + QString(piece, u'b') + QString(piece, u'c') + QString(piece, u'e') + u8("d");
    pasteInto(box, line);
    QCOMPARE(box->document()->blockCount(), 5);
    QString expected = line;
    struct Key {
      const char* name;
      int block;   // the cursor at the start of this block
      int offset;  // then this many characters on
      Qt::Key key;
      int at;         // where in the text the edit is
      int removed;    // characters it removes there
      QString added;  // and what it puts there
    };
    const Key keys[] = {
        // removes the last a (and the seam: the first two pieces are one now)
        {"backspace at a seam", 1, 0, Qt::Key_Backspace, piece - 1, 1, QString()},
        // removes the first c
        {"delete at a seam", 0, 2 * piece - 1, Qt::Key_Delete, 2 * piece - 1, 1, QString()},
        {"enter in a piece", 1, 10, Qt::Key_Return, 3 * piece - 2 + 10, 0, u8("\n")},
    };
    for (const Key& k : keys) {
      QTextCursor c(box->document()->findBlockByNumber(k.block));
      c.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, k.offset);
      box->setTextCursor(c);
      QTest::keyClick(box, k.key);
      const QString before = expected;
      expected.replace(k.at, k.removed, k.added);
      QVERIFY2(box->text() == expected, k.name);
      box->undo();
      QVERIFY2(box->text() == before, k.name);
      box->redo();
      QVERIFY2(box->text() == expected, k.name);
    }
    // After the line break, the rest of the line is a line of its own: typing a
    // break at the end of the text and a character after it adds just those.
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, u8("x"));
    expected += u8("\nx");
    QCOMPARE(box->text(), expected);

    box->selectAll();
    box->copy();
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // Five characters each side of the first seam (a place of its own in the box).
    const int seam = box->document()->findBlockByNumber(1).position() - 1;
    QVERIFY(ui::StatsInputBox::continuesLine(box->document()->findBlockByNumber(1)));
    placeCursor(box, seam - 5, seam + 6);
    box->copy();
    QCOMPARE(QApplication::clipboard()->text(), expected.mid(seam - 5, 10));
  }

  void closingDuringACountWaitsForIt() {
    testing::FakeWorld world;
    auto w = alone(world);
    const QString big = largeInput(u8("01 红单 (1期) "));
    w->statsPage()->input()->setPlainText(big);
    w->statsPage()->runStatistics();
    QVERIFY(w->statsPage()->isCounting());
    w.reset();  // the page ends with the count, not before it
    QCoreApplication::processEvents();
  }

  void clearingDuringACountDropsItsReport() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    const QString big = largeInput(u8("(2018001期) 01 红单 鼠\n"));
    for (const char* clearButton : {"T按钮_清空", "T按钮_清空下"}) {
      page->input()->setPlainText(big);
      page->runStatistics();
      QVERIFY(page->isReportPending());
      click(w.get(), clearButton);
      QVERIFY(!page->isReportPending());
      QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 60000);
      QCoreApplication::processEvents();
      QVERIFY2(page->result()->toPlainText().isEmpty(), clearButton);
    }
  }

  void copyingDuringACountNeverCopiesThePreviousReport() {
    testing::FakeWorld world;
    auto w = alone(world);
    auto* page = w->statsPage();
    page->input()->setPlainText(u8("01 01 02"));
    page->runStatistics();
    const QString previous = page->result()->toPlainText();
    QString big;
    while (static_cast<std::size_t>(big.size()) < ui::StatsPage::kBackgroundChars * 4)
      big += u8("(2018001期) 07 红单 鼠\n");
    page->input()->setPlainText(big);
    for (const char* copyButton : {"T按钮_复制统计结果", "T按钮_复制统计结果到备忘录"}) {
      world.clipboard.value = u8("剪贴板");
      page->hideCounterHint();
      const QString memoBefore = w->memo.kept.join(QString());
      page->runStatistics();
      QVERIFY(page->isReportPending());
      click(w.get(), copyButton);
      // Either the count was done by the time the copy let pending events run
      // (then the new report is what goes out), or the copy is refused with a hint.
      if (page->isReportPending()) {
        QCOMPARE(page->hintLabel()->text(), u8("正在统计，请等统计结果出来后再复制。"));
        QCOMPARE(world.clipboard.value, u8("剪贴板"));
        QCOMPARE(w->memo.kept.join(QString()), memoBefore);
      } else {
        QVERIFY(page->result()->toPlainText() != previous);
      }
      QVERIFY(!world.clipboard.value.contains(previous));
      QVERIFY(!w->memo.kept.join(QString()).contains(previous));
      QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 60000);
      QCOMPARE(page->result()->toPlainText(), reportOf(big));
    }
  }

  // "正在统计…" says a count is running: it goes when the report comes (or the
  // count is dropped), not on its own timer; other hints keep their time.
  void theCountingNoticeGoesWithTheReport() {
    testing::FakeWorld world;
    auto w = alone(world);
    w->show();
    auto* page = w->statsPage();
    const QString notice = u8("正在统计，请等统计结果出来后再复制。");
    QString big = largeInput(u8("(2018001期) 07 红单 鼠\n"));
    bool seen = false;
    for (int attempt = 0; attempt < 4 && !seen; ++attempt, big += big + big + big) {
      page->input()->setPlainText(big);
      page->runStatistics();
      click(w.get(), "T按钮_复制统计结果");
      if (!page->isReportPending()) {
        QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 60000);
        continue;  // the count beat the click: a larger input
      }
      seen = true;
      QCOMPARE(page->hintLabel()->text(), notice);
      QVERIFY(!page->hintLabel()->isHidden());
      QTRY_VERIFY_WITH_TIMEOUT(!page->isReportPending(), 60000);
      QCOMPARE(page->result()->toPlainText(), reportOf(big));
      QVERIFY(page->hintLabel()->isHidden());
      QVERIFY(!page->hintTimer()->isActive());
    }
    QVERIFY2(seen, "every count finished before the copy button was handled");

    // A hint that is not about the running count stays when a report comes.
    page->input()->setPlainText(big);
    page->runStatistics();
    page->showCounterHint(u8("请先进行统计。"));
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 60000);
    QVERIFY(!page->hintLabel()->isHidden());
    QVERIFY(page->hintTimer()->isActive());
    page->hideCounterHint();

    // Clearing during a count drops the count and its notice.
    page->input()->setPlainText(big);
    page->runStatistics();
    page->showCounterHint(notice);
    click(w.get(), "T按钮_清空");
    QVERIFY(page->hintLabel()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCounting(), 60000);
  }

  void exportButtons() {
    testing::FakeWorld world;
    world.clock.set({2018, 2, 16, 14, 30, 0});
    auto w = alone(world);
    auto* page = w->statsPage();
    world.clipboard.value = u8("剪贴板");
    click(w.get(), "T按钮_复制统计结果");
    QCOMPARE(page->hintLabel()->text(), u8("请先进行统计。"));
    QCOMPARE(world.clipboard.value, u8("剪贴板"));
    click(w.get(), "T按钮_复制统计结果到备忘录");
    QVERIFY(w->memo.kept.isEmpty());

    page->input()->setPlainText(u8("01 01 02"));
    page->runStatistics();
    page->hideCounterHint();
    click(w.get(), "T按钮_复制统计结果");
    const QString expected = u8("\nCorvanta2018\n官方网站：") + w->context().siteBase().toString() + u8("\n\n") +
                             reportOf(u8("01 01 02")) + u8("\n\n【2018年2月16日14时30分】\n");
    QCOMPARE(world.clipboard.value, expected);
    QCOMPARE(page->hintLabel()->text(), u8("统计结果已经复制到剪贴板。"));

    page->hideCounterHint();
    click(w.get(), "T按钮_复制统计结果到备忘录");
    QCOMPARE(w->memo.kept, QStringList{expected});
    QVERIFY(page->hintLabel()->isHidden());

    // In the window: the memo page is shown, its box ends with the export text
    // and the memo file was saved with it.
    auto window = world.makeWindow();
    window->selectPage(2);
    window->statsPage()->input()->setPlainText(u8("01 01 02"));
    window->statsPage()->runStatistics();
    click(window.get(), "T按钮_复制统计结果到备忘录");
    QCOMPARE(window->pageTabs()->currentIndex(), 4);
    QVERIFY(window->navButton(5)->isSelected());
    QVERIFY(!window->navButton(2)->isSelected());
    QVERIFY(window->memoPage()->editor()->toPlainText().endsWith(expected));
    const auto saved = text::readFile(world.dir / "备忘录.txt");
    QVERIFY(saved.has_value());
    QVERIFY(ui::fromGbkText(*saved).endsWith(expected));
  }
};

QTEST_MAIN(StatsPageTest)
#include "stats_page_test.moc"
