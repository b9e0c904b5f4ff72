// 号码表年份 in the window: with 2018 everything is as always; with the current
// lunar year (a fixed "today" through the clock seam) the board, its tips, the
// attributes page, the counter and the window title follow that year's table,
// and the table changes at the lunar new year while the program runs.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "board/Tips.h"
#include "helpers/FakePlatform.h"
#include "model/NumberModel.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/board/BoardPage.h"
#include "ui/board/TipBalloon.h"
#include "ui/model/AttributesPage.h"
#include "ui/platform/Gbk.h"
#include "ui/settings/SettingsPage.h"
#include "ui/stats/StatsPage.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

QString captions(ui::MainWindow* w) {
  QString s;
  for (int slot = 1; slot <= 12; ++slot) s += w->boardPage()->zodiacButton(slot)->text();
  return s;
}

QCheckBox* box(ui::MainWindow* w, const char* name) { return find<QCheckBox>(w, QString::fromUtf8(name)); }

void writeIni(testing::FakeWorld& world, const char* utf8) {
  QVERIFY(text::writeFileAtomically(world.dir / "Corvanta.ini", text::gbk(utf8)));
}

// A window started on `today` over a settings file holding `ini` (none for nullptr).
std::unique_ptr<ui::MainWindow> startedOn(testing::FakeWorld& world, text::LocalDateTime today, const char* ini) {
  world.clock.set(today);
  if (ini) writeIni(world, ini);
  auto w = world.makeWindow();
  w->startUp();
  return w;
}

std::string iniText(testing::FakeWorld& world) {
  return text::utf8(text::readFile(world.dir / "Corvanta.ini").value_or(""));
}

std::string tipOf(ui::MainWindow* w, const char* control) {
  return text::utf8(w->boardPage()->tips()->tipText(find<QWidget>(w, QString::fromUtf8(control))));
}

}  // namespace

class TableYearTest : public QObject {
  Q_OBJECT

 private slots:
  void standardTableAsAlways() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2025, 6, 1, 10, 0, 0}, nullptr);
    QCOMPARE(captions(w.get()), QString::fromUtf8("狗鸡猴羊马蛇龙兔虎牛鼠猪"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Corvanta2018"));
    QVERIFY(w->tableLabel()->isHidden());
    QVERIFY(box(w.get(), "F选择框_号码表年份2018")->isChecked());
    QVERIFY(!box(w.get(), "F选择框_号码表年份当前农历年")->isChecked());
    QCOMPARE(find<QGroupBox>(w.get(), QStringLiteral("F分组框5"))->title(), QString::fromUtf8("号码表年份"));
    QCOMPARE(box(w.get(), "F选择框_号码表年份当前农历年")->text(), QString::fromUtf8("当前农历年"));
    QCOMPARE(w->settingsPage()->tableInUseLabel()->text(), QString::fromUtf8("正在使用：2018年（狗年）号码表"));
    QCOMPARE(ui::toGbkText(w->attributesPage()->text()->toPlainText()), model::referenceText());
    QCOMPARE(tipOf(w.get(), "T按钮_鸡"), text::utf8(board::findTip(text::gbk("T按钮_鸡"))->text));
    // The first start writes no key for the option.
    QVERIFY(iniText(world).find("号码表年份") == std::string::npos);
  }

  void currentLunarYearFollowsTheYearEverywhere() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2025, 6, 1, 10, 0, 0}, "[软件设置参数]\r\n号码表年份=当前农历年\r\n排列=生肖\r\n");
    QCOMPARE(w->context().tableInUse.year(), 2025);
    QCOMPARE(captions(w.get()), QString::fromUtf8("蛇龙兔虎牛鼠猪狗鸡猴羊马"));
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Corvanta2018 2025年（蛇年）号码表"));
    QVERIFY(!w->tableLabel()->isHidden());
    QCOMPARE(w->tableLabel()->text(), QString::fromUtf8("2025年（蛇年）号码表"));
    QCOMPARE(w->settingsPage()->tableInUseLabel()->text(), QString::fromUtf8("正在使用：2025年（蛇年）号码表"));
    // Zodiac arrangement: 鼠 (slot 6 this year) at the left, 猪 (slot 7) at the right.
    QCOMPARE(w->boardPage()->zodiacButton(6)->x(), 20);
    QCOMPARE(w->boardPage()->zodiacButton(7)->x(), 482);
    QCOMPARE(w->boardPage()->ball(42)->x(), 20);
    // 家畜 kills and marks the 2025 slots of 牛 马 羊 鸡 狗 猪.
    box(w.get(), "A选择框_家畜")->click();
    for (int slot = 1; slot <= 12; ++slot) {
      const bool tame = QString::fromUtf8("牛马羊鸡狗猪").contains(w->boardPage()->zodiacButton(slot)->text());
      QCOMPARE(w->boardPage()->zodiacButton(slot)->isChecked(), tame);
      QCOMPARE(w->boardPage()->ball(slot)->showsKilled(), tame);
    }
    // The tips, the attributes page and the counter use the same table.
    QCOMPARE(tipOf(w.get(), "T按钮_鸡"), text::utf8(board::findTip(text::gbk("T按钮_鸡"), model::numberTable(2025))->text));
    QVERIFY(tipOf(w.get(), "T按钮_鸡").find("鸡： 09 21 33 45 ") != std::string::npos);
    QCOMPARE(ui::toGbkText(w->attributesPage()->text()->toPlainText()), model::referenceText(model::numberTable(2025)));
    w->statsPage()->input()->setPlainText(QString::fromUtf8("鸡"));
    w->statsPage()->runStatistics();
    QVERIFY(w->statsPage()->result()->toPlainText().contains(QString::fromUtf8("〖０１次〗09 21 33 45  (共４码)")));
    // The copy names the table (in the caption) and heads its lines with this year's animals.
    world.questions.answers = {QMessageBox::No};
    w->boardPage()->copyButton()->click();
    const QString copied = world.clipboard.value;
    QVERIFY2(copied.contains(QString::fromUtf8("Corvanta2018 2025年（蛇年）号码表")), qPrintable(copied));
    QVERIFY2(copied.contains(QString::fromUtf8("鼠：06 18 30 42 ")), qPrintable(copied));

    // Back to 2018 with a click: everything follows at once; the board keeps its cells.
    box(w.get(), "F选择框_号码表年份2018")->click();
    QVERIFY(!box(w.get(), "F选择框_号码表年份当前农历年")->isChecked());
    QCOMPARE(captions(w.get()), QString::fromUtf8("狗鸡猴羊马蛇龙兔虎牛鼠猪"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Corvanta2018"));
    QVERIFY(w->tableLabel()->isHidden());
    QCOMPARE(w->boardPage()->zodiacButton(11)->x(), 20);
    QCOMPARE(ui::toGbkText(w->attributesPage()->text()->toPlainText()), model::referenceText());
    QVERIFY(w->boardPage()->ball(5)->showsKilled());
    // Saving keeps the choice as 2018 (the file held the key).
    w->settingsPage()->saveButton()->click();
    QVERIFY(iniText(world).find("号码表年份=2018") != std::string::npos);
  }

  void switchesAtTheLunarNewYearWhileRunning() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2025, 1, 28, 23, 59, 59}, "[软件设置参数]\r\n号码表年份=当前农历年\r\n");
    QCOMPARE(w->context().tableInUse.year(), 2024);
    QCOMPARE(captions(w.get()), QString::fromUtf8("龙兔虎牛鼠猪狗鸡猴羊马蛇"));
    QVERIFY(QMetaObject::invokeMethod(w->boardTimer(), "timeout"));
    QCOMPARE(w->context().tableInUse.year(), 2024);
    // 正月初一 of the year of the snake: the next board refresh switches.
    world.clock.set({2025, 1, 29, 0, 0, 0});
    QVERIFY(QMetaObject::invokeMethod(w->boardTimer(), "timeout"));
    QCOMPARE(w->context().tableInUse.year(), 2025);
    QCOMPARE(captions(w.get()), QString::fromUtf8("蛇龙兔虎牛鼠猪狗鸡猴羊马"));
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Corvanta2018 2025年（蛇年）号码表"));
    QVERIFY(tipOf(w.get(), "T按钮_鸡").find("鸡： 09 21 33 45 ") != std::string::npos);
  }

  void restoreDefaultsGoesBackTo2018() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2026, 12, 14, 9, 0, 0}, "[软件设置参数]\r\n号码表年份=当前农历年\r\n");
    QCOMPARE(w->context().tableInUse.year(), 2026);
    QCOMPARE(captions(w.get()).left(1), QString::fromUtf8("马"));
    find<QPushButton>(w.get(), QStringLiteral("F按钮_恢复默认设置"))->click();
    QVERIFY(box(w.get(), "F选择框_号码表年份2018")->isChecked());
    QCOMPARE(w->context().tableInUse.year(), 2018);
    QCOMPARE(captions(w.get()).left(1), QString::fromUtf8("狗"));
    QVERIFY(iniText(world).find("号码表年份=2018") != std::string::npos);
  }
};

QTEST_MAIN(TableYearTest)
#include "table_year_test.moc"
