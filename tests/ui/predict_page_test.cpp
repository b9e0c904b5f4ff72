// The prediction page: its controls, the date control, predictions appended to
// the result box, the copies and the hint line.
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include "helpers/FakePlatform.h"
#include "predict/Prediction.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/app/NavButton.h"
#include "ui/memo/MemoPage.h"
#include "ui/platform/Gbk.h"
#include "ui/predict/LunarDateEdit.h"
#include "ui/predict/PredictPage.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

// Every object name, caption and expected message below is written as a UTF-8 literal and turned
// into a QString here before it is looked up or compared.
QString u(const char* s) { return QString::fromUtf8(s); }

// The text one prediction appends, as the window writes it.
std::string expectedText(ui::MainWindow& w, int y, int m, int d) {
  // The site line uses the base address as the window's context holds it, with trailing slashes
  // chopped, so a base ending in '/' gives the same text as one without.
  QString site = w.context().siteBase().toString();
  while (site.endsWith('/')) site.chop(1);
  // The text is built from the prediction for that day, a fixed name and the site line in GBK. The
  // tests turn the result box back to GBK before comparing, so both sides are bytes in one
  // encoding.
  return predict::predictionText(predict::predictFor(y, m, d), "Corvanta2018", predict::siteLine(ui::toGbk(site)));
}

// Buttons are pressed with a real left click, found by object name anywhere under the given root.
void click(QObject* root, const char* name) { QTest::mouseClick(find<QPushButton>(root, u(name)), Qt::LeftButton); }

}  // namespace

class PredictPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Each control must sit directly on the prediction page at exactly the rectangle given. Its
  // caption is checked only where the case names one.
  void controlsStandAtTheirPlaces() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    struct Case {
      const char* name;
      QRect place;
      const char* caption;
    };
    const Case cases[] = {
        {"C标签1", {16, 20, 60, 32}, "开奖日期："},
        {"C农历日期框", {77, 20, 276, 32}, nullptr},
        {"C按钮_前一天", {362, 19, 80, 32}, "←前一天"},
        {"C按钮_后一天", {448, 19, 80, 32}, "后一天→"},
        {"C按钮_预测回测", {724, 19, 200, 32}, "预测回测"},
        {"C超文本浏览框1", {16, 65, 320, 250}, nullptr},
        {"C编辑框_分析结果", {344, 65, 360, 250}, nullptr},
        {"C按钮_分析预测", {724, 66, 200, 48}, "分析预测"},
        {"C按钮_清空", {724, 133, 200, 48}, "清空"},
        {"C按钮_复制分析结果", {724, 200, 200, 48}, "复制分析结果"},
        {"C按钮_复制到备忘录", {724, 267, 200, 48}, "复制到备忘录"},
        {"C超文本浏览框2", {16, 329, 930, 300}, nullptr},
        {"C标签_提示", {141, 226, 400, 88}, nullptr},
    };
    for (const auto& c : cases) {
      auto* control = find<QWidget>(w.get(), u(c.name));
      QCOMPARE(control->parentWidget(), static_cast<QWidget*>(w->predictPage()));
      QCOMPARE(control->geometry(), c.place);
      if (!c.caption) continue;
      // A captioned control is either a push button or a label, so a control that is not a button
      // is read as a label.
      if (auto* b = qobject_cast<QPushButton*>(control)) QCOMPARE(b->text(), u(c.caption));
      else QCOMPARE(qobject_cast<QLabel*>(control)->text(), u(c.caption));
    }
    // A fresh page shows no hint, has its clock stopped and has an empty result box.
    QVERIFY(find<QLabel>(w.get(), u("C标签_提示"))->isHidden());
    QVERIFY(!find<QTimer>(w.get(), u("C时钟"))->isActive());
    QVERIFY(find<QPlainTextEdit>(w.get(), u("C编辑框_分析结果"))->toPlainText().isEmpty());
  }

  void dateControlStartsAtTodayWithItsLunarDate() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* date = find<ui::LunarDateEdit>(w.get(), u("C农历日期框"));
    date->setDate(QDate(2001, 1, 1));
    // The date set just before is overwritten by start-up with the fake clock's today, 2018-02-16,
    // which falls on the first day of the lunar year.
    w->startUp();
    QCOMPARE(date->date(), QDate(2018, 2, 16));
    QCOMPARE(date->lunarText(), u("戊戌(狗)年正月初一"));
    // One second before midnight still counts as 2020-05-23, and its lunar date lies in a leap
    // fourth month.
    world.clock.set({2020, 5, 23, 23, 59, 59});
    w->predictPage()->setDateToToday();
    QCOMPARE(date->date(), QDate(2020, 5, 23));
    QCOMPARE(date->lunarText(), u("庚子(鼠)年闰四月初一"));
    // Typing a date into the control updates the lunar date beside it.
    date->dateEdit()->setDate(QDate(2018, 2, 15));
    QCOMPARE(date->lunarText(), u("丁酉(鸡)年腊月三十"));
  }

  // Stepping 2018-12-31 forward gives 2019-01-01, and two steps back give 2018-12-30. Stepping
  // 2020-02-28 forward lands on the leap day 2020-02-29.
  void dayButtonsStepAcrossYearEndsWithoutPredicting() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* date = find<ui::LunarDateEdit>(w.get(), u("C农历日期框"));
    date->setDate(QDate(2018, 12, 31));
    click(w.get(), "C按钮_后一天");
    QCOMPARE(date->date(), QDate(2019, 1, 1));
    QCOMPARE(date->dateEdit()->date(), QDate(2019, 1, 1));
    click(w.get(), "C按钮_前一天");
    click(w.get(), "C按钮_前一天");
    QCOMPARE(date->date(), QDate(2018, 12, 30));
    date->setDate(QDate(2020, 2, 28));
    click(w.get(), "C按钮_后一天");
    QCOMPARE(date->date(), QDate(2020, 2, 29));
    QCOMPARE(date->lunarText(), u("庚子(鼠)年二月初七"));
    // Moving the date only changes the control; no prediction text is appended.
    QVERIFY(w->predictPage()->resultBox()->toPlainText().isEmpty());
  }

  void eachPressAppendsOneMoreText() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->predictPage();
    page->setDateToToday();
    click(w.get(), "C按钮_分析预测");
    // The first press uses today as the fake clock gives it, 2018-02-16.
    const std::string one = expectedText(*w, 2018, 2, 16);
    QCOMPARE(ui::toGbkText(page->resultBox()->toPlainText()), one);
    click(w.get(), "C按钮_分析预测");
    QCOMPARE(ui::toGbkText(page->resultBox()->toPlainText()), one + one);
    // Changing the date affects only the next press; the texts already appended stay in front.
    page->dateControl()->setDate(QDate(2000, 12, 31));
    click(w.get(), "C按钮_分析预测");
    const std::string all = ui::toGbkText(page->resultBox()->toPlainText());
    QCOMPARE(all, one + one + expectedText(*w, 2000, 12, 31));
    // The appended text uses CRLF line breaks, checked here in UTF-8 for the 2000-12-31
    // prediction.
    QVERIFY(text::utf8(all).find("预测时间：2000年12月31日\r\n预测单双：双\r\n预测大小：小\r\n"
                                 "预测杀头：4 4 0 头\r\n预测杀尾：7 5 3 尾\r\n预测杀肖：02 04 09 肖\r\n") !=
            std::string::npos);
    click(w.get(), "C按钮_清空");
    QVERIFY(page->resultBox()->toPlainText().isEmpty());
  }

  void copyRefusesAnEmptyBoxAndCopiesTheWholeText() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->predictPage();
    world.clipboard.value = u("earlier");
    // With an empty result box the copy leaves the clipboard's earlier value alone and only shows
    // a hint.
    click(w.get(), "C按钮_复制分析结果");
    QCOMPARE(world.clipboard.value, u("earlier"));
    QVERIFY(!page->hintLabel()->isHidden());
    QCOMPARE(page->hintLabel()->text(), u("请先进行分析预测。"));
    page->dateControl()->setDate(QDate(2018, 1, 1));
    click(w.get(), "C按钮_分析预测");
    click(w.get(), "C按钮_分析预测");
    click(w.get(), "C按钮_复制分析结果");
    // The clipboard gets the whole box, that is both appended texts, not just the last one.
    QCOMPARE(world.clipboard.value, page->resultBox()->toPlainText());
    const std::string one = expectedText(*w, 2018, 1, 1);
    QCOMPARE(ui::toGbkText(world.clipboard.value), one + one);
    QCOMPARE(page->hintLabel()->text(), u("分析结果已经复制到剪贴板。"));
    QVERIFY(!page->hintLabel()->isHidden());
  }

  void copyToMemoShowsTheMemoPage() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->predictPage();
    // selectPage numbers are one more than tab indexes: page 3 is tab 2, and later page 5 is tab
    // 4, the memo page.
    w->selectPage(3);
    click(w.get(), "C按钮_复制到备忘录");
    QCOMPARE(page->hintLabel()->text(), u("请先进行分析预测。"));
    QVERIFY(!page->hintLabel()->isHidden());
    // A refused copy keeps the prediction page in front.
    QCOMPARE(w->pageTabs()->currentIndex(), 2);
    QVERIFY(w->navButton(3)->isSelected());

    // The hint is hidden by hand so that the later check can show a successful copy raises no hint
    // of its own.
    page->hintLabel()->hide();
    page->setDateToToday();
    click(w.get(), "C按钮_分析预测");
    click(w.get(), "C按钮_复制到备忘录");
    QCOMPARE(w->pageTabs()->currentIndex(), 4);
    QVERIFY(!w->navButton(3)->isSelected());
    QVERIFY(w->navButton(5)->isSelected());
    QVERIFY(page->hintLabel()->isHidden());
    // The result box keeps its text.
    QCOMPARE(ui::toGbkText(page->resultBox()->toPlainText()), expectedText(*w, 2018, 2, 16));
    // The memo box ends with it and the memo file was saved with it.
    QVERIFY(ui::toGbkText(w->memoPage()->editor()->toPlainText()).ends_with(expectedText(*w, 2018, 2, 16)));
    // The memo is also written to 备忘录.txt in the fake world's folder, ending with the copied text.
    const auto saved = text::readFile(world.dir / "备忘录.txt");
    QVERIFY(saved.has_value());
    QVERIFY(saved->ends_with(expectedText(*w, 2018, 2, 16)));
  }

  void hintHidesAtTheFirstHintsTick() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->predictPage();
    auto* timer = page->hintTimer();
    page->showPredictionHint(u("一"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 5000);
    // The 20 ms wait lets the timer run down, so a remaining time of at most 4995 ms proves the
    // second hint did not restart it.
    QTest::qWait(20);
    // A second hint while the first is up replaces the text but leaves the timer running as it was.
    page->showPredictionHint(u("二"));
    QCOMPARE(page->hintLabel()->text(), u("二"));
    QVERIFY(timer->isActive());
    QVERIFY(timer->remainingTime() <= 4995);
    // Emitting timeout directly stands for the 5000 ms tick without waiting for it; the tick both
    // hides the label and stops the timer.
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(page->hintLabel()->isHidden());
    QVERIFY(!timer->isActive());
    // Once the first hint has gone, a new hint starts the timer again.
    page->showPredictionHint(u("三"));
    QVERIFY(!page->hintLabel()->isHidden());
    QVERIFY(timer->isActive());
  }
};

QTEST_MAIN(PredictPageTest)
#include "predict_page_test.moc"
