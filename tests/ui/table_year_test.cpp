// 号码表年份 in the window: by default (and with 当前农历年) the board, its
// tips, the attributes page and the counter follow the current lunar year's
// table (a fixed "today" through the clock seam), which changes at the lunar
// new year while the program runs, ticked filters included; with 2018 chosen
// every text is as always.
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
  // No key in the file (a new install, or one that never chose): the table of
  // the current lunar year, named under the caption; the title stays plain.
  void defaultIsTheCurrentLunarYear() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2026, 12, 14, 9, 0, 0}, nullptr);
    QCOMPARE(w->context().tableInUse.year(), 2026);
    QCOMPARE(captions(w.get()), QString::fromUtf8("马蛇龙兔虎牛鼠猪狗鸡猴羊"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Corvanta2018"));
    QVERIFY(!w->tableLabel()->isHidden());
    QCOMPARE(w->tableLabel()->text(), QString::fromUtf8("2026年（马年）号码表"));
    QVERIFY(!box(w.get(), "F选择框_号码表年份2018")->isChecked());
    QVERIFY(box(w.get(), "F选择框_号码表年份当前农历年")->isChecked());
    QCOMPARE(find<QGroupBox>(w.get(), QStringLiteral("F分组框5"))->title(), QString::fromUtf8("号码表年份"));
    QCOMPARE(w->settingsPage()->tableInUseLabel()->text(), QString::fromUtf8("正在使用：2026年（马年）号码表"));
    QCOMPARE(w->attributesPage()->tableLabel()->text(), QString::fromUtf8("号码表：2026年（马年）号码表"));
    QCOMPARE(ui::toGbkText(w->attributesPage()->text()->toPlainText()), model::referenceText(model::numberTable(2026)));
    QVERIFY(tipOf(w.get(), "T按钮_马").find("2026年（马年）号码表<br>马： 01 13 25 37 49 ") != std::string::npos);
    // 45 stands under this year's 狗, not under 2018's 虎.
    QCOMPARE(w->boardPage()->zodiacButton((45 - 1) % 12 + 1)->text(), QString::fromUtf8("狗"));
    // The first start writes no key for the option; saving the default writes none either.
    QVERIFY(iniText(world).find("号码表年份") == std::string::npos);
    w->settingsPage()->saveButton()->click();
    QVERIFY(iniText(world).find("号码表年份") == std::string::npos);
  }

  // 2018 chosen in 2026: every text as it always was; the caption line and the title name the table.
  void chosen2018KeepsItsTextsInALaterYear() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2026, 12, 14, 9, 0, 0}, "[软件设置参数]\r\n号码表年份=2018\r\n");
    QCOMPARE(w->context().tableInUse.year(), 2018);
    QCOMPARE(captions(w.get()), QString::fromUtf8("狗鸡猴羊马蛇龙兔虎牛鼠猪"));
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Corvanta2018 2018年（狗年）号码表"));
    QCOMPARE(w->tableLabel()->text(), QString::fromUtf8("2018年（狗年）号码表"));
    QVERIFY(!w->tableLabel()->isHidden());
    QVERIFY(box(w.get(), "F选择框_号码表年份2018")->isChecked());
    QCOMPARE(w->attributesPage()->tableLabel()->text(), QString::fromUtf8("号码表：2018年（狗年）号码表"));
    QCOMPARE(ui::toGbkText(w->attributesPage()->text()->toPlainText()), model::referenceText());
    QCOMPARE(tipOf(w.get(), "T按钮_鸡"), text::utf8(board::findTip(text::gbk("T按钮_鸡"))->text));
    // The copy is headed by the caption alone, as always.
    world.questions.answers = {QMessageBox::No};
    w->boardPage()->copyButton()->click();
    const QString copied = world.clipboard.value;
    QVERIFY2(copied.startsWith(QStringLiteral("\r\nCorvanta2018\r\n")), qPrintable(copied));
    QVERIFY2(!copied.contains(QString::fromUtf8("号码表")), qPrintable(copied));
    // The file keeps its 2018.
    w->settingsPage()->saveButton()->click();
    QVERIFY(iniText(world).find("号码表年份=2018") != std::string::npos);
  }

  void currentLunarYearFollowsTheYearEverywhere() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2025, 6, 1, 10, 0, 0}, "[软件设置参数]\r\n号码表年份=当前农历年\r\n排列=生肖\r\n");
    QCOMPARE(w->context().tableInUse.year(), 2025);
    QCOMPARE(captions(w.get()), QString::fromUtf8("蛇龙兔虎牛鼠猪狗鸡猴羊马"));
    // The current year's table: the title stays plain, the caption line names it.
    QCOMPARE(w->windowTitle(), QStringLiteral("Corvanta2018"));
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
    QCOMPARE(tipOf(w.get(), "T按钮_鸡"),
             text::utf8(board::findTip(text::gbk("T按钮_鸡"), model::numberTable(2025))->text));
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

    // Back to 2018 with a click: everything follows at once; the ticked 家畜 kills 2018's domestic animals.
    box(w.get(), "F选择框_号码表年份2018")->click();
    QVERIFY(!box(w.get(), "F选择框_号码表年份当前农历年")->isChecked());
    QCOMPARE(captions(w.get()), QString::fromUtf8("狗鸡猴羊马蛇龙兔虎牛鼠猪"));
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Corvanta2018 2018年（狗年）号码表"));
    QCOMPARE(w->tableLabel()->text(), QString::fromUtf8("2018年（狗年）号码表"));
    for (int slot = 1; slot <= 12; ++slot) {
      const bool tame = QString::fromUtf8("牛马羊鸡狗猪").contains(w->boardPage()->zodiacButton(slot)->text());
      QCOMPARE(w->boardPage()->zodiacButton(slot)->isChecked(), tame);
      QCOMPARE(w->boardPage()->ball(slot)->showsKilled(), tame);
    }
    QVERIFY(!w->boardPage()->messageLabel()->isHidden());
    QVERIFY(w->boardPage()->messageLabel()->text().startsWith(
        QString::fromUtf8("号码表换成2018年（狗年）号码表：勾选的条件按新表杀码，杀掉 01 02 04 10 ")));
    QCOMPARE(w->boardPage()->zodiacButton(11)->x(), 20);
    QCOMPARE(ui::toGbkText(w->attributesPage()->text()->toPlainText()), model::referenceText());
    QVERIFY(w->boardPage()->ball(5)->showsKilled());
    // Saving keeps the choice as 2018 (the file held the key).
    w->settingsPage()->saveButton()->click();
    QVERIFY(iniText(world).find("号码表年份=2018") != std::string::npos);
  }

  // The default at the lunar new year's midnight, with 家畜 ticked: the box
  // kills the new year's domestic animals, gives back the old ones, and leaves
  // the balls killed by hand; one message line says what changed.
  void switchesAtTheLunarNewYearWhileRunning() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2025, 1, 28, 23, 59, 59}, nullptr);
    QCOMPARE(w->context().tableInUse.year(), 2024);
    QCOMPARE(captions(w.get()), QString::fromUtf8("龙兔虎牛鼠猪狗鸡猴羊马蛇"));
    box(w.get(), "A选择框_家畜")->click();  // 2024: slots 4 6 7 8 10 11
    auto* page = w->boardPage();
    QVERIFY(page->ball(16)->showsKilled());
    page->ball(4)->click();  // 04 back, then killed by hand
    page->ball(4)->click();
    page->ball(1)->click();  // 01 killed by hand
    QVERIFY(page->ball(4)->showsKilled());
    QVERIFY(QMetaObject::invokeMethod(w->boardTimer(), "timeout"));
    QCOMPARE(w->context().tableInUse.year(), 2024);
    QVERIFY(page->messageLabel()->isHidden());
    // 正月初一 of the year of the snake: the next board refresh switches (2025: slots 5 7 8 9 11 12).
    world.clock.set({2025, 1, 29, 0, 0, 0});
    QVERIFY(QMetaObject::invokeMethod(w->boardTimer(), "timeout"));
    QCOMPARE(w->context().tableInUse.year(), 2025);
    QCOMPARE(captions(w.get()), QString::fromUtf8("蛇龙兔虎牛鼠猪狗鸡猴羊马"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Corvanta2018"));
    QCOMPARE(w->tableLabel()->text(), QString::fromUtf8("2025年（蛇年）号码表"));
    QVERIFY(tipOf(w.get(), "T按钮_鸡").find("鸡： 09 21 33 45 ") != std::string::npos);
    QVERIFY(box(w.get(), "A选择框_家畜")->isChecked());
    for (int n = 1; n <= 49; ++n) {
      const int slot = (n - 1) % 12 + 1;
      const bool tame = slot == 5 || slot == 7 || slot == 8 || slot == 9 || slot == 11 || slot == 12;
      QCOMPARE(page->ball(n)->showsKilled(), tame || n == 4 || n == 1);
      if (n <= 12) QCOMPARE(page->zodiacButton(n)->isChecked(), tame);
    }
    QVERIFY(!page->messageLabel()->isHidden());
    QCOMPARE(page->messageLabel()->text(),
             QString::fromUtf8(
                 "号码表换成2025年（蛇年）号码表：勾选的条件按新表杀码，杀掉 05 09 12 17 21 24 29 33 36 41 45 48，"
                 "放回 06 10 16 18 22 28 30 34 40 42 46"));
    // The copy agrees with the ticked box: none of the new year's domestic animals is left.
    world.questions.answers = {QMessageBox::No};
    page->copyButton()->click();
    QVERIFY2(!world.clipboard.value.contains(QStringLiteral("05 ")), qPrintable(world.clipboard.value));
    QVERIFY2(world.clipboard.value.contains(QStringLiteral("16 ")), qPrintable(world.clipboard.value));
  }

  void restoreDefaultsGoesBackToTheCurrentLunarYear() {
    testing::FakeWorld world;
    auto w = startedOn(world, {2026, 12, 14, 9, 0, 0}, "[软件设置参数]\r\n号码表年份=2018\r\n");
    QCOMPARE(w->context().tableInUse.year(), 2018);
    QCOMPARE(captions(w.get()).left(1), QString::fromUtf8("狗"));
    find<QPushButton>(w.get(), QStringLiteral("F按钮_恢复默认设置"))->click();
    QVERIFY(box(w.get(), "F选择框_号码表年份当前农历年")->isChecked());
    QCOMPARE(w->context().tableInUse.year(), 2026);
    QCOMPARE(captions(w.get()).left(1), QString::fromUtf8("马"));
    QVERIFY(iniText(world).find("号码表年份=当前农历年") != std::string::npos);
  }

  // Pictures of the board (家畜 ticked, zodiac arrangement), the copy in the
  // memo and the attributes page in December 2026, with the default table and
  // with 2018 chosen, in the four skins; and the board right after the lunar
  // new year's midnight with 家畜 ticked. Only when CORVANTA_SCREENSHOTS names a folder.
  void screenshots() {
    const QByteArray dir = qgetenv("CORVANTA_SCREENSHOTS");
    if (dir.isEmpty()) QSKIP("CORVANTA_SCREENSHOTS not set");
    const auto save = [&dir](QWidget* w, const QString& name) {
      QTest::qWait(50);
      QVERIFY(w->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + name + QStringLiteral(".png")));
    };
    const char* skins[] = {"standard", "blue", "green", "silver"};
    for (const char* table : {"current", "2018"}) {
      testing::FakeWorld world;
      const bool y2018 = QLatin1String(table) == QLatin1String("2018");
      auto w =
          startedOn(world, {2026, 12, 14, 9, 0, 0},
                    y2018 ? "[软件设置参数]\r\n号码表年份=2018\r\n排列=生肖\r\n" : "[软件设置参数]\r\n排列=生肖\r\n");
      w->show();
      box(w.get(), "A选择框_家畜")->click();
      world.questions.answers = {QMessageBox::Yes};
      w->boardPage()->copyButton()->click();
      for (int skin = 0; skin < 4; ++skin) {
        QCheckBox* style = w->settingsPage()->styleBox(skin);
        if (!style->isChecked()) style->click();
        const std::pair<int, const char*> pages[] = {{1, "board"}, {5, "copy"}, {7, "attributes"}};
        for (const auto& [page, name] : pages) {
          w->selectPage(page);
          save(w.get(), QStringLiteral("table-%1-%2-%3")
                            .arg(QLatin1String(name), QLatin1String(skins[skin]), QLatin1String(table)));
        }
      }
    }
    testing::FakeWorld world;
    auto w = startedOn(world, {2026, 2, 16, 23, 59, 59}, nullptr);
    w->show();
    box(w.get(), "A选择框_家畜")->click();
    w->boardPage()->ball(1)->click();
    world.clock.set({2026, 2, 17, 0, 0, 0});
    QVERIFY(QMetaObject::invokeMethod(w->boardTimer(), "timeout"));
    save(w.get(), QStringLiteral("table-board-new-year"));
  }
};

QTEST_MAIN(TableYearTest)
#include "table_year_test.moc"
