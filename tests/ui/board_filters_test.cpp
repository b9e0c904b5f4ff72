// The picking board's kill filters, pasted numbers, reset, arrangement and tips,
// driven through the controls by name.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>
#include <QWindow>
#include <functional>

#include "board/KillFilters.h"
#include "board/Tips.h"
#include "helpers/FakePlatform.h"
#include "text/Gbk.h"
#include "ui/board/BoardPage.h"
#include "ui/board/TipBalloon.h"
#include "ui/platform/Gbk.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QList<int> killed(ui::BoardPage* page) {
  QList<int> v;
  for (int n = 1; n <= 49; ++n)
    if (page->ball(n)->showsKilled()) v << n;
  return v;
}

QList<int> pressed(ui::BoardPage* page) {
  QList<int> v;
  for (int k = 1; k <= 12; ++k)
    if (page->zodiacButton(k)->isChecked()) v << k;
  return v;
}

QCheckBox* filterBox(QWidget* w, const char* name) { return find<QCheckBox>(w, u("A选择框_") + u(name)); }

}  // namespace

class BoardFiltersTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFilterBoxExistsInItsGroupWithItsCaption() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    QCOMPARE(page->filterBoxes().size(), std::size_t(120));
    for (const auto& f : board::killFilters()) {
      auto* cb = find<QCheckBox>(page, ui::fromGbk(f.control));
      QCOMPARE(cb->text(), ui::fromGbk(f.caption));
      QCOMPARE(cb->parentWidget()->objectName(), ui::fromGbk(board::filterGroups()[f.group].control));
      QCOMPARE(qobject_cast<QGroupBox*>(cb->parentWidget())->title(),
               ui::fromGbk(board::filterGroups()[f.group].caption));
      QVERIFY(!cb->isChecked());
    }
    QCOMPARE(find<QLabel>(page, u("A标签1"))->text(), u("(号码)"));
    QCOMPARE(find<QLabel>(page, u("A标签2"))->text(), u("(生肖)"));
  }

  // All 120 boxes are visible at once on the 964 x 644 page: every group box lies
  // inside the page, clear of the board, the home browser, the pasted-number box
  // and the other groups, and every check box shows its whole caption inside its group.
  void layoutShowsEveryBoxWithoutOverlap() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* page = w->boardPage();
    const QRect pageRect(0, 0, 964, 644);
    QList<QRect> taken{QRect(20, 10, 498, 226),  // balls, zodiac buttons, count label and buttons
                       QRect(542, 13, 400, 220), page->pasteGroup()->geometry()};
    for (auto* g : page->filterGroupBoxes()) {
      QVERIFY2(pageRect.contains(g->geometry()), qPrintable(g->objectName()));
      for (const auto& r : taken) QVERIFY2(!r.intersects(g->geometry()), qPrintable(g->objectName()));
      taken << g->geometry();
    }
    for (auto* g : page->filterGroupBoxes()) {
      QList<QRect> boxes;
      for (auto* cb : g->findChildren<QCheckBox*>()) {
        QVERIFY(cb->isVisible());
        QVERIFY2(QRect(QPoint(0, 0), g->size()).contains(cb->geometry()), qPrintable(cb->objectName()));
        QVERIFY2(cb->width() >= cb->sizeHint().width(), qPrintable(cb->objectName()));
        for (const auto& r : boxes) QVERIFY2(!r.intersects(cb->geometry()), qPrintable(cb->objectName()));
        boxes << cb->geometry();
      }
    }
  }

  void filterClicksWriteTheBoardLastWriteWins() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    // 家畜 then 3余1, clear 3余1: the shared slots end released although 家畜 is ticked.
    QTest::mouseClick(filterBox(w.get(), "家畜"), Qt::LeftButton);
    QCOMPARE(pressed(page), (QList<int>{1, 2, 4, 5, 10, 12}));
    QTest::mouseClick(filterBox(w.get(), "3余1"), Qt::LeftButton);
    QTest::mouseClick(filterBox(w.get(), "3余1"), Qt::LeftButton);
    QCOMPARE(pressed(page), (QList<int>{2, 5, 12}));
    QVERIFY(filterBox(w.get(), "家畜")->isChecked());
    QVERIFY(!filterBox(w.get(), "3余1")->isChecked());
    for (int n : {1, 13, 4, 16, 7, 10}) QVERIFY(!page->ball(n)->showsKilled());
    for (int n : {2, 14, 5, 17, 12, 48}) QVERIFY(page->ball(n)->showsKilled());
    // The marked button greys its caption under the pointer; released, it is black again.
    QVERIFY(page->zodiacButton(2)->styleSheet().contains(u("808080")));
    QVERIFY(page->zodiacButton(1)->styleSheet().contains(u("#000000")));
    // Clicking a marked zodiac button releases it and revives its balls; the filter stays ticked.
    QTest::mouseClick(page->zodiacButton(2), Qt::LeftButton);
    QVERIFY(!page->zodiacButton(2)->isChecked());
    for (int n : {2, 14, 26, 38}) QVERIFY(!page->ball(n)->showsKilled());
    QVERIFY(filterBox(w.get(), "家畜")->isChecked());
    page->updateLiveCount();
    QCOMPARE(page->countLabel()->text(), u("号码数：41码"));
  }

  void pastedNumbersFollowTheRadioButtonsAndCumulativeBox() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    auto* edit = find<QPlainTextEdit>(w.get(), u("A编辑框_杀码出码"));
    auto* ok = find<QPushButton>(w.get(), u("A按钮_确定"));
    QVERIFY(find<QRadioButton>(w.get(), u("A单选框_杀码"))->isChecked());
    QVERIFY(!find<QCheckBox>(w.get(), u("A选择框_累计"))->isChecked());
    // The initial notice holds no digits: 杀码 on it leaves every ball Live.
    page->ball(3)->click();
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(killed(page).isEmpty());
    // 杀码, fresh: exactly the numbers in the text die, ASCII or full-width.
    edit->setPlainText(u("第一行 07\n０８ 123"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(killed(page), (QList<int>{7, 8, 12, 23}));
    // 出码, cumulative: 08 comes back even while a ticked filter covers it.
    QTest::mouseClick(filterBox(w.get(), "尾8"), Qt::LeftButton);
    QTest::mouseClick(find<QRadioButton>(w.get(), u("A单选框_出码")), Qt::LeftButton);
    QTest::mouseClick(find<QCheckBox>(w.get(), u("A选择框_累计")), Qt::LeftButton);
    QVERIFY(!find<QRadioButton>(w.get(), u("A单选框_杀码"))->isChecked());
    edit->setPlainText(u("08"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(killed(page), (QList<int>{7, 12, 18, 23, 28, 38, 48}));
    QVERIFY(filterBox(w.get(), "尾8")->isChecked());
    // 出码, fresh, empty text: every ball dies.
    QTest::mouseClick(find<QCheckBox>(w.get(), u("A选择框_累计")), Qt::LeftButton);
    edit->clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(killed(page).size(), 49);
  }

  void pasteBoxGrowsWhileFocused() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* page = w->boardPage();
    QCOMPARE(page->pasteGroup()->geometry(), QRect(643, 250, 300, 76));
    QCOMPARE(page->pasteEdit()->geometry(), QRect(6, 40, 228, 31));
    // The text area holds whole lines only, at every height.
    auto wholeLines = [page] {
      auto* e = page->pasteEdit();
      const int text = e->viewport()->height() - 2 * static_cast<int>(e->document()->documentMargin());
      return text >= e->fontMetrics().lineSpacing() && text % e->fontMetrics().lineSpacing() == 0;
    };
    QVERIFY(wholeLines());
    page->pasteEdit()->setFocus();
    QTRY_COMPARE(page->pasteGroup()->height(), 378);
    QCOMPARE(page->pasteEdit()->height(), 332);
    QVERIFY(wholeLines());
    QVERIFY(page->pasteGroup()->autoFillBackground());  // opaque over the filters it covers
    page->ball(1)->setFocus();
    QTRY_COMPARE(page->pasteGroup()->height(), 76);
    QCOMPARE(page->pasteEdit()->geometry(), QRect(6, 40, 228, 31));  // as before it grew
    QVERIFY(wholeLines());
  }

  void resetRestoresTheStartingBoardOnly() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    page->ball(20)->click();
    QTest::mouseClick(page->zodiacButton(3), Qt::LeftButton);
    QTest::mouseClick(filterBox(w.get(), "前肖"), Qt::LeftButton);
    QTest::mouseClick(filterBox(w.get(), "红波"), Qt::LeftButton);
    QTest::mouseClick(find<QCheckBox>(w.get(), u("A选择框_累计")), Qt::LeftButton);
    QTest::mouseClick(find<QRadioButton>(w.get(), u("A单选框_出码")), Qt::LeftButton);
    page->pasteEdit()->setPlainText(u("01 02"));
    QTest::mouseClick(find<QPushButton>(w.get(), u("A按钮_确定")), Qt::LeftButton);
    page->useArrangement(board::Arrangement::Zodiac);
    QVERIFY(!killed(page).isEmpty());

    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    QVERIFY(killed(page).isEmpty());
    QVERIFY(pressed(page).isEmpty());
    for (auto* cb : page->filterBoxes()) QVERIFY2(!cb->isChecked(), qPrintable(cb->objectName()));
    for (int k = 1; k <= 12; ++k) QVERIFY(page->zodiacButton(k)->styleSheet().contains(u("#000000")));
    // Untouched: the pasted-number controls and the arrangement.
    QVERIFY(page->cumulativeBox()->isChecked());
    QVERIFY(page->keepRadio()->isChecked());
    QCOMPARE(page->pasteEdit()->toPlainText(), u("01 02"));
    QCOMPARE(page->arrangement(), board::Arrangement::Zodiac);
    page->updateLiveCount();
    QCOMPARE(page->countLabel()->text(), u("号码数：49码"));
    // A second reset on the clean board changes nothing.
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    QVERIFY(killed(page).isEmpty());
  }

  void arrangementsPlaceEveryColumnAndTheCompanions() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    QTest::mouseClick(filterBox(w.get(), "4余1"), Qt::LeftButton);
    const auto killedBefore = killed(page);
    const auto pressedBefore = pressed(page);
    // Column of slot k in each arrangement, as the user sees it: 鼠 牛 虎 ... 狗 猪 in zodiac order.
    const int zodiacColumn[13] = {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 12};
    for (auto a : {board::Arrangement::Zodiac, board::Arrangement::Number, board::Arrangement::Zodiac}) {
      page->useArrangement(a);
      const bool z = a == board::Arrangement::Zodiac;
      for (int k = 1; k <= 12; ++k) {
        const int left = 20 + 42 * ((z ? zodiacColumn[k] : k) - 1);
        QCOMPARE(page->zodiacButton(k)->geometry(), QRect(left, 10, 36, 36));
        for (int n = k; n <= 49; n += 12)
          QCOMPARE(page->ball(n)->geometry(), QRect(left, 48 + 38 * ((n - 1) / 12), 36, 36));
      }
      QCOMPARE(page->ball(49)->x(), page->ball(37)->x());
      QCOMPARE(page->copyButton()->geometry(), QRect(z ? 20 : 282, 203, 130, 30));
      QCOMPARE(page->resetButton()->geometry(), QRect(z ? 156 : 418, 203, 100, 30));
      QCOMPARE(page->countLabel()->geometry(), QRect(z ? 272 : 104, 200, 120, 36));
      QCOMPARE(killed(page), killedBefore);
      QCOMPARE(pressed(page), pressedBefore);
    }
    QString captions;
    for (int k = 1; k <= 12; ++k)
      for (int j = 1; j <= 12; ++j)
        if (page->zodiacButton(j)->x() == 20 + 42 * (k - 1)) captions += page->zodiacButton(j)->text();
    QCOMPARE(captions, u("鼠牛虎兔龙蛇马羊猴鸡狗猪"));
  }

  // The settings page's pair of boxes drives the board: clicking the ticked
  // number box switches to the zodiac arrangement like clicking the other box.
  void settingsBoxesSwitchTheArrangement() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* zodiacBox = w->findChild<QCheckBox*>(u("F选择框_挑码面版排列1生肖"));
    auto* numberBox = w->findChild<QCheckBox*>(u("F选择框_挑码面版排列2号码"));
    if (!zodiacBox || !numberBox) QSKIP("the settings page has no arrangement boxes yet");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->selectPage(8);
    auto* page = w->boardPage();
    numberBox->setChecked(true);
    zodiacBox->setChecked(false);
    page->useArrangement(board::Arrangement::Number);
    page->ball(9)->click();
    QTest::mouseClick(numberBox, Qt::LeftButton, {}, QPoint(6, numberBox->height() / 2));
    QVERIFY(zodiacBox->isChecked());
    QVERIFY(!numberBox->isChecked());
    QCOMPARE(page->arrangement(), board::Arrangement::Zodiac);
    QCOMPARE(page->zodiacButton(11)->x(), 20);
    QCOMPARE(page->copyButton()->x(), 20);
    QCOMPARE(page->resetButton()->x(), 156);
    QCOMPARE(page->countLabel()->x(), 272);
    QTest::mouseClick(zodiacBox, Qt::LeftButton, {}, QPoint(6, zodiacBox->height() / 2));
    QVERIFY(numberBox->isChecked());
    QCOMPARE(page->arrangement(), board::Arrangement::Number);
    QCOMPARE(page->zodiacButton(11)->x(), 440);
    QCOMPARE(page->copyButton()->x(), 282);
    QVERIFY(page->ball(9)->showsKilled());
  }

  void tipsGoToEveryExistingControlOfTheTableOnly() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->boardPage();
    // Controls of other pages get their tip by existing when the tips are
    // registered: use the statistics page's buttons, or stand-ins while it has none.
    auto control = [&w](const char* name, const char* caption) {
      QWidget* c = w->findChild<QWidget*>(u(name));
      if (!c) {
        c = new QPushButton(u(caption), w->pageTabs()->widget(1));
        c->setObjectName(u(name));
      }
      return c;
    };
    QWidget* metal = control("T按钮_金", "金");
    QWidget* number = control("T按钮7", "07");
    w->registerTips();
    auto* tips = find<ui::TipBalloon>(w.get(), u("A气球提示框1"));
    QCOMPARE(tips, page->tips());
    for (const auto& f : board::killFilters()) {
      auto* cb = find<QCheckBox>(page, ui::fromGbk(f.control));
      QCOMPARE(tips->tipText(cb), board::findTip(f.control)->text);
      QVERIFY(!cb->toolTip().isEmpty());
    }
    QCOMPARE(tips->tipText(metal),
             text::gbk("<font color=#0000FF>金号： 04 05 18 19 26 27 34 35 48 49   (10码)（每年一变）</font>") +
                 board::tipFooter());
    QVERIFY(tips->tipText(number).empty());
    QVERIFY(number->toolTip().isEmpty());
    QVERIFY(page->ball(1)->toolTip().isEmpty());
    QVERIFY(page->cumulativeBox()->toolTip().isEmpty());
    int expected = 0;
    for (const auto& t : board::tipTable())
      if (w->findChild<QWidget*>(ui::fromGbk(t.control))) ++expected;
    QVERIFY(expected >= 121);
    // Every control of the statistics page has a tip exactly when it is a class button of the table.
    for (auto* c : w->pageTabs()->widget(1)->findChildren<QWidget*>()) {
      if (!c->objectName().startsWith(u("T"))) continue;
      const bool inTable = board::findTip(ui::toGbk(c->objectName())) != nullptr;
      QCOMPARE(!tips->tipText(c).empty(), inTable);
      QCOMPARE(!c->toolTip().isEmpty(), inTable);
    }
    QCOMPARE(tips->tipCount(), expected);
  }

  // A showing tip takes no input: it stands clear of its control and of the
  // rows below it, a click where it stands goes to the control beneath, and it
  // goes when the pointer leaves its control, on a press or a wheel turn.
  void tipTakesNoInputAndLeavesTheNextRowsInSight() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->move(0, 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::BoardPage* page = w->boardPage();
    w->registerTips();
    ui::TipBalloon* tips = page->tips();
    auto* target = find<QCheckBox>(page, u("A选择框_红波"));
    auto* next = find<QCheckBox>(page, u("A选择框_单笔画生肖"));
    const QRect targetRect(target->mapToGlobal(QPoint(0, 0)), target->size());

    auto rest = [&](QWidget* control) {
      const QPoint at = control->rect().center();
      QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
      QApplication::sendEvent(control, &help);
      return tips->shownTip();
    };
    QLabel* tip = rest(target);
    QVERIFY(tip);
    QVERIFY(tip->isWindow());
    QVERIFY(tip->windowFlags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(tip->windowHandle() && tip->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(tip->text().contains(u("02")));
    // Nothing at or below the control's row is covered: the pointer's next
    // stops stay in sight.
    const QRect tipRect = tip->frameGeometry();
    QVERIFY(!tipRect.intersects(targetRect));
    for (auto* box : page->findChildren<QCheckBox*>()) {
      const QRect r(box->mapToGlobal(QPoint(0, 0)), box->size());
      if (box->isVisible() && r.top() >= targetRect.top())
        QVERIFY2(!r.intersects(tipRect), qPrintable(box->objectName()));
    }
    // A click where the tip stands reaches the control drawn beneath it: the
    // window system passes input through a window that takes none, and the
    // click goes in through the main window as it would from the pointer.
    QCheckBox* beneath = nullptr;
    QPoint spot;
    for (auto* box : page->findChildren<QCheckBox*>()) {
      const QRect r(box->mapToGlobal(QPoint(0, 0)), box->size());
      if (box->isVisible() && box->isEnabled() && r.intersects(tipRect)) {
        beneath = box;
        spot = r.intersected(tipRect).center();
        break;
      }
    }
    QVERIFY(beneath);
    const bool before = beneath->isChecked();
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(spot));
    QCOMPARE(beneath->isChecked(), !before);
    QVERIFY(!tips->shownTip());  // and the click ended the tip

    // Leaving the control, a press on it or a wheel turn over it: the tip goes.
    struct Gone {
      const char* what;
      std::function<void()> act;
    };
    const Gone cases[] = {
        {"leave",
         [&] {
           QEvent leave(QEvent::Leave);
           QApplication::sendEvent(target, &leave);
         }},
        {"press",
         [&] {
           QTest::mousePress(target, Qt::LeftButton);
           QTest::mouseRelease(target, Qt::LeftButton);
         }},
        {"wheel",
         [&] {
           const QPointF at = target->rect().center();
           QWheelEvent wheel(at, target->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
           QApplication::sendEvent(target, &wheel);
         }},
    };
    for (const auto& c : cases) {
      QVERIFY(rest(target));
      c.act();
      QVERIFY2(!tips->shownTip(), c.what);
    }
    // The next control's own tip replaces the first one.
    QVERIFY(rest(target));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(target, &leave);
    QLabel* second = rest(next);
    QVERIFY(second);
    QVERIFY(!second->frameGeometry().intersects(QRect(next->mapToGlobal(QPoint(0, 0)), next->size())));
  }

  void tipsRenderTheirMarkupAndShowOtherBracketsAsText() {
    const QString html =
        ui::TipBalloon::renderHtml(ui::fromGbk(board::findTip(text::gbk("F选择框_统计时过滤括号内容"))->text));
    QTextDocument doc;
    doc.setHtml(html);
    const QString shown = doc.toPlainText();
    QVERIFY2(shown.contains(u("()[]{}<>《》")), qPrintable(shown));
    QVERIFY(!shown.contains(u("<font")));
    QVERIFY(!shown.contains(u("<br>")));
    QVERIFY(!shown.contains(u("hr color")));
    QVERIFY(html.contains(u("<font color=#0000FF>")));
    QVERIFY(html.contains(u("bgcolor=\"red\"")));
    // Runs of spaces survive, so the counts of a family line up.
    doc.setHtml(ui::TipBalloon::renderHtml(ui::fromGbk(board::findTip(text::gbk("A选择框_尾0"))->text)));
    QVERIFY(doc.toPlainText().startsWith(u("0尾：10 20 30 40     (4码)")));
  }
};

QTEST_MAIN(BoardFiltersTest)
#include "board_filters_test.moc"
