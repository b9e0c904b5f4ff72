// The picking board page: balls, zodiac buttons and the arrangement on screen.
#include <QTest>
#include <QToolButton>

#include "helpers/FakePlatform.h"
#include "ui/board/BoardPage.h"

using namespace corvanta;
using corvanta::testing::find;

// Checks the picking board page through a fake platform's main window, finding balls and zodiac
// buttons by object name or through the page's accessors. Cells stand in columns 42 pixels apart
// starting at x 20 and rows 38 pixels apart starting at y 48. A ball click kills or revives one
// number, and a zodiac button kills or revives its whole column. Switching arrangement moves
// columns but keeps each ball's kill state.
class BoardPageTest : public QObject {
  Q_OBJECT

 private slots:
  void cellsStandInTheNumberArrangement() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    QCOMPARE(find<QWidget>(w.get(), QStringLiteral("H01"))->geometry(), QRect(20, 48, 36, 36));
    // Column 12 starts at 20 + 42 * 11 = 482.
    QCOMPARE(find<QWidget>(w.get(), QStringLiteral("H12"))->geometry(), QRect(482, 48, 36, 36));
    // Ball 49 is in the fifth row, at 48 + 38 * 4 = 200, and in column 1 under ball 1.
    QCOMPARE(find<QWidget>(w.get(), QStringLiteral("H49"))->geometry(), QRect(20, 200, 36, 36));
    auto* dog = find<QToolButton>(w.get(), QStringLiteral("肖01"));
    QCOMPARE(dog->geometry(), QRect(20, 10, 36, 36));
    QCOMPARE(dog->text(), QString::fromUtf8("狗"));
    QCOMPARE(find<QToolButton>(w.get(), QStringLiteral("肖11"))->text(), QString::fromUtf8("鼠"));
    QCOMPARE(find<QLabel>(w.get(), QStringLiteral("A标签10"))->geometry(), QRect(104, 200, 120, 36));
  }

  void clicksKillAndRevive() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    auto* h13 = page->ball(13);
    QTest::mouseClick(h13, Qt::LeftButton);
    QVERIFY(h13->showsKilled());
    QTest::mouseClick(h13, Qt::LeftButton);
    QVERIFY(!h13->showsKilled());
    // Ball 13 is killed again here, so the next step also checks that releasing the button revives
    // a ball killed by its own click.
    QTest::mouseClick(h13, Qt::LeftButton);
    auto* dog = page->zodiacButton(1);
    QTest::mouseClick(dog, Qt::LeftButton);
    QVERIFY(dog->isChecked());
    for (int n : {1, 13, 25, 37, 49}) QVERIFY(page->ball(n)->showsKilled());
    QTest::mouseClick(dog, Qt::LeftButton);
    QVERIFY(!dog->isChecked());
    for (int n : {1, 13, 25, 37, 49}) QVERIFY(!page->ball(n)->showsKilled());
    page->updateLiveCount();
    QCOMPARE(page->countLabel()->text(), QString::fromUtf8("号码数：49码"));
  }

  void zodiacArrangementMovesColumnsOnly() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    page->ball(5)->click();
    page->arrangeByZodiac();
    QCOMPARE(page->zodiacButton(11)->pos(), QPoint(20, 10));
    for (int n : {11, 23, 35, 47}) QCOMPARE(page->ball(n)->x(), 20);
    QCOMPARE(page->zodiacButton(12)->x(), 482);
    // Ball 49 shares slot 1's column, which is column 11 in this arrangement: 20 + 42 * 10 = 440.
    QCOMPARE(page->ball(49)->pos(), QPoint(440, 200));
    QCOMPARE(page->ball(37)->x(), 440);
    QVERIFY(page->ball(5)->showsKilled());
    page->arrangeByNumber();
    QCOMPARE(page->ball(49)->pos(), QPoint(20, 200));
  }
};

QTEST_MAIN(BoardPageTest)
#include "board_page_test.moc"
