// The settings page, skins, always-on-top and the start-up settings.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "helpers/FakePlatform.h"
#include "settings/Options.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/board/BoardPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/Skin.h"
#include "update/Update.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {
// Listed in skin order: the tests expect appliedSkin 0 for 标准, 1 for 蓝色, 2 for 绿色 and 3 for 银色.
const char* const kStyleBoxes[] = {"F选择框_标准风格", "F选择框_蓝色风格", "F选择框_绿色风格", "F选择框_银色风格"};

QCheckBox* box(ui::MainWindow* w, const char* name) { return find<QCheckBox>(w, QString::fromUtf8(name)); }

// Joins the names of the ticked style boxes with spaces in kStyleBoxes order, and trims the
// trailing space. A comparison against one name therefore proves that exactly that box, and no
// other, is ticked.
QString checkedStyles(ui::MainWindow* w) {
  QString s;
  for (const char* name : kStyleBoxes)
    if (box(w, name)->isChecked()) s += QString::fromUtf8(name) + ' ';
  return s.trimmed();
}

// Encodes the UTF-8 text as GBK and writes it as Corvanta.ini into the fake world's folder, the
// file that startUp reads.
void writeIni(testing::FakeWorld& world, const char* utf8) {
  QVERIFY(text::writeFileAtomically(world.dir / "Corvanta.ini", text::gbk(utf8)));
}

// Reads Corvanta.ini back and decodes it from GBK. A missing file gives an empty string through
// value_or, so a comparison fails instead of throwing.
std::string iniUtf8(testing::FakeWorld& world) {
  return text::utf8(text::readFile(world.dir / "Corvanta.ini").value_or(""));
}

// Left edges of the copy button, the reset button and the count label.
QList<int> companions(ui::MainWindow* w) {
  // These left edges are {282, 418, 104} under the number arrangement and {20, 156, 272} under the
  // zodiac one, as the tests below expect.
  return {w->boardPage()->copyButton()->x(), w->boardPage()->resetButton()->x(), w->boardPage()->countLabel()->x()};
}
}  // namespace

class SettingsPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks each group box's title and that every listed box sits directly inside that group.
  void pageControls() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    struct Case {
      const char* group;
      const char* title;
      QStringList boxes;
    };
    const Case cases[] = {
        {"F分组框2",
         "软件风格",
         {"F选择框_窗口置顶", "F选择框_标准风格", "F选择框_蓝色风格", "F选择框_绿色风格", "F选择框_银色风格"}},
        {"F分组框3",
         "挑码面版排列方式",
         {"F选择框_挑码结果只显示号码", "F选择框_挑码面版排列2号码", "F选择框_挑码面版排列1生肖"}},
        {"F分组框4", "开奖记录、统计器", {"F选择框_统计时过滤括号内容", "F选择框_开奖记录显示详细项目"}},
    };
    for (const auto& c : cases) {
      auto* g = find<QGroupBox>(w.get(), QString::fromUtf8(c.group));
      QCOMPARE(g->title(), QString::fromUtf8(c.title));
      for (const auto& name : c.boxes) QCOMPARE(find<QCheckBox>(w.get(), name)->parentWidget(), g);
    }
    QCOMPARE(box(w.get(), "F选择框_挑码面版排列2号码")->text(),
             QString::fromUtf8("挑码面版按号码（010203040506）排列"));
    QCOMPARE(box(w.get(), "F选择框_挑码面版排列1生肖")->text(),
             QString::fromUtf8("挑码面版按生肖（鼠牛虎兔龙蛇）排列"));
    QCOMPARE(find<QPushButton>(w.get(), QStringLiteral("F按钮_保存"))->text(), QString::fromUtf8("保\u3000存"));
    QCOMPARE(find<QGroupBox>(w.get(), QStringLiteral("F分组框1"))->title(), QString::fromUtf8("软件信息"));
    // The version --version prints, and the same day as the update's build number.
    QCOMPARE(find<QLabel>(w.get(), QStringLiteral("F标签_软件版本"))->text(),
             QStringLiteral(CORVANTA_VERSION " build ") + QString::fromLatin1(update::builtInVersion().data()));
    QCOMPARE(update::programVersion(), std::string_view(CORVANTA_VERSION));
    // The message label stays hidden until a save or a restore.
    QVERIFY(find<QLabel>(w.get(), QStringLiteral("F标签_软件设置提示"))->isHidden());
  }

  // With no Corvanta.ini present, startUp writes every default key in a fixed order with CRLF line
  // ends, and applies those defaults.
  void firstStartWritesDefaultsAndStaysOnTop() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->startUp();
    QCOMPARE(iniUtf8(world),
             std::string("[软件设置参数]\r\n置顶=真\r\n风格=标准\r\n排列=号码\r\n显示=假\r\n"
                         "[开奖记录参数]\r\n开奖记录显示详细项目=假\r\n[统计器]\r\n统计时过滤括号内容=真\r\n"));
    QCOMPARE(checkedStyles(w.get()), QString::fromUtf8("F选择框_标准风格"));
    QVERIFY(box(w.get(), "F选择框_窗口置顶")->isChecked());
    QVERIFY(w->isAlwaysOnTop());  // 置顶=真 puts the window on top from the first start on
    QCOMPARE(ui::appliedSkin(w.get()), 0);
    // The defaults give the number arrangement, with ball 49 at x = 20.
    QCOMPARE(companions(w.get()), (QList<int>{282, 418, 104}));
    QCOMPARE(w->boardPage()->ball(49)->x(), 20);
    QVERIFY(find<QLabel>(w.get(), QStringLiteral("F标签_软件设置提示"))->isHidden());
  }

  // Every key here is the opposite of its default, so each control shows whether the file, rather
  // than a default, was applied.
  void startUpAppliesTheFile() {
    testing::FakeWorld world;
    writeIni(world,
             "[软件设置参数]\r\n置顶=假\r\n风格=蓝色\r\n排列=生肖\r\n显示=真\r\n"
             "[开奖记录参数]\r\n开奖记录显示详细项目=真\r\n[统计器]\r\n统计时过滤括号内容=假\r\n");
    auto w = world.makeWindow();
    w->startUp();
    QVERIFY(!w->isAlwaysOnTop());
    QVERIFY(!box(w.get(), "F选择框_窗口置顶")->isChecked());
    QCOMPARE(ui::appliedSkin(w.get()), 1);
    // Any skin other than 0 sets a style sheet on the window.
    QVERIFY(!w->styleSheet().isEmpty());
    QCOMPARE(checkedStyles(w.get()), QString::fromUtf8("F选择框_蓝色风格"));
    QVERIFY(box(w.get(), "F选择框_挑码面版排列1生肖")->isChecked());
    QVERIFY(!box(w.get(), "F选择框_挑码面版排列2号码")->isChecked());
    QCOMPARE(companions(w.get()), (QList<int>{20, 156, 272}));
    // Under the zodiac arrangement, ball 49 moves to x = 440.
    QCOMPARE(w->boardPage()->ball(49)->x(), 440);
    // 显示=真 ticks the box for showing only the numbers.
    QVERIFY(box(w.get(), "F选择框_挑码结果只显示号码")->isChecked());
    QVERIFY(box(w.get(), "F选择框_开奖记录显示详细项目")->isChecked());
    QVERIFY(!box(w.get(), "F选择框_统计时过滤括号内容")->isChecked());
  }

  void startUpWithOddValues() {
    struct Case {
      const char* ini;
      bool onTop;
      int skin;
      const char* styles;
      bool zodiac;
    };
    // The first case also shows that 排列 with a trailing space still selects the zodiac
    // arrangement. In the second, an empty style keeps 标准, and 排列=1 gives the number arrangement.
    // A missing 置顶 key or section means not on top, unlike the true default written on a first
    // start.
    const Case cases[] = {
        // Only exactly 真 is true; an unknown style leaves the boxes as they were.
        {"[软件设置参数]\r\n置顶=TRUE\r\n风格=紫色\r\n排列=生肖 \r\n", false, 0, "F选择框_标准风格", true},
        {"[软件设置参数]\r\n置顶=真\r\n风格=\r\n排列=1\r\n", true, 0, "F选择框_标准风格", false},
        {"[软件设置参数]\r\n置顶=真\r\n风格=银色\r\n", true, 3, "F选择框_银色风格", false},
        {"[其他]\r\nx=1\r\n", false, 0, "F选择框_标准风格", false},
    };
    for (const auto& c : cases) {
      testing::FakeWorld world;
      writeIni(world, c.ini);
      auto w = world.makeWindow();
      w->startUp();
      QCOMPARE(w->isAlwaysOnTop(), c.onTop);
      QCOMPARE(box(w.get(), "F选择框_窗口置顶")->isChecked(), c.onTop);
      QCOMPARE(ui::appliedSkin(w.get()), c.skin);
      QCOMPARE(checkedStyles(w.get()), QString::fromUtf8(c.styles));
      QCOMPARE(w->boardPage()->arrangement() == board::Arrangement::Zodiac, c.zodiac);
      // An existing file is never rewritten at start-up.
      QCOMPARE(iniUtf8(world), std::string(c.ini));
    }
  }

  // Changes every setting from its default, saves, and destroys the window at the end of the
  // block. It then checks the file text and has a second window read it back.
  void saveAndRestoreRoundTrip() {
    testing::FakeWorld world;
    {
      auto w = world.makeWindow();
      w->startUp();
      // Starting from the defaults, each click flips one setting; together they give the file
      // contents expected below.
      box(w.get(), "F选择框_窗口置顶")->click();
      box(w.get(), "F选择框_绿色风格")->click();
      box(w.get(), "F选择框_挑码面版排列1生肖")->click();
      box(w.get(), "F选择框_挑码结果只显示号码")->click();
      box(w.get(), "F选择框_开奖记录显示详细项目")->click();
      box(w.get(), "F选择框_统计时过滤括号内容")->click();
      find<QPushButton>(w.get(), QStringLiteral("F按钮_保存"))->click();
      auto* message = find<QLabel>(w.get(), QStringLiteral("F标签_软件设置提示"));
      QVERIFY(!message->isHidden());
      QCOMPARE(message->text(), QString::fromUtf8("保存成功！＾_＾"));
      // Only the F时钟 timer's 5000 ms interval is checked here.
      QCOMPARE(find<QTimer>(w.get(), QStringLiteral("F时钟"))->interval(), 5000);
    }
    QCOMPARE(iniUtf8(world),
             std::string("[软件设置参数]\r\n置顶=假\r\n风格=绿色\r\n排列=生肖\r\n显示=真\r\n"
                         "[开奖记录参数]\r\n开奖记录显示详细项目=真\r\n[统计器]\r\n统计时过滤括号内容=假\r\n"));
    auto w = world.makeWindow();
    w->startUp();
    QCOMPARE(checkedStyles(w.get()), QString::fromUtf8("F选择框_绿色风格"));
    QCOMPARE(ui::appliedSkin(w.get()), 2);
    QVERIFY(box(w.get(), "F选择框_挑码面版排列1生肖")->isChecked());
    QVERIFY(box(w.get(), "F选择框_开奖记录显示详细项目")->isChecked());

    // Restore-defaults ticks the default boxes and writes the keys; the look
    // follows the ticked style at once, the window and the board stay as they are.
    w->context().settings.write("开奖网址", "网址1", "http://127.0.0.1:1/");
    find<QPushButton>(w.get(), QStringLiteral("F按钮_恢复默认设置"))->click();
    QCOMPARE(checkedStyles(w.get()), QString::fromUtf8("F选择框_标准风格"));
    QVERIFY(box(w.get(), "F选择框_挑码面版排列2号码")->isChecked());
    QVERIFY(!box(w.get(), "F选择框_挑码面版排列1生肖")->isChecked());
    QVERIFY(box(w.get(), "F选择框_统计时过滤括号内容")->isChecked());
    QVERIFY(!box(w.get(), "F选择框_开奖记录显示详细项目")->isChecked());
    QVERIFY(box(w.get(), "F选择框_窗口置顶")->isChecked());
    QCOMPARE(ui::appliedSkin(w.get()), 0);
    // Skin 0 clears the style sheet at once.
    QVERIFY(w->styleSheet().isEmpty());
    // The file held 置顶=假 before the restore. The ticked 置顶 box therefore does not put the window
    // on top, and the board keeps the zodiac order although the number box is now ticked.
    QVERIFY(!w->isAlwaysOnTop());
    QCOMPARE(w->boardPage()->arrangement(), board::Arrangement::Zodiac);
    QCOMPARE(find<QLabel>(w.get(), QStringLiteral("F标签_软件设置提示"))->text(),
             QString::fromUtf8("恢复成默认设置成功！＾_＾"));
    QCOMPARE(w->context().settings.read("开奖网址", "网址1"), std::string("http://127.0.0.1:1/"));
    // Settings hold GBK bytes, so the expected value is encoded with text::gbk.
    QCOMPARE(w->context().settings.read("软件设置参数", "风格"), text::gbk("标准"));
  }

  // A save that could not reach the file is never shown as a success.
  void aFailedSaveIsNeverShownAsSaved() {
    // The failure text names the settings folder, taken here from world.dir.
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->startUp();
    auto* message = find<QLabel>(w.get(), QStringLiteral("F标签_软件设置提示"));
    const QString failed = QString::fromUtf8("保存设置失败！@_@ 请检查这个文件夹是否可写：") +
                           QString::fromStdString(world.dir.path().string());
    // A folder with the file's name makes the write of Corvanta.ini fail.
    std::filesystem::remove(world.dir / "Corvanta.ini");
    std::filesystem::create_directory(world.dir / "Corvanta.ini");
    find<QPushButton>(w.get(), QStringLiteral("F按钮_保存"))->click();
    QCOMPARE(message->text(), failed);
    // Restoring defaults also writes the file, so it fails the same way and shows the same text.
    find<QPushButton>(w.get(), QStringLiteral("F按钮_恢复默认设置"))->click();
    QCOMPARE(message->text(), failed);
    // The failed writes leave the folder in place.
    QVERIFY(std::filesystem::is_directory(world.dir / "Corvanta.ini"));
    std::filesystem::remove(world.dir / "Corvanta.ini");
    // Once the folder is gone, a save can create the file again and reports success.
    find<QPushButton>(w.get(), QStringLiteral("F按钮_保存"))->click();
    QCOMPARE(message->text(), QString::fromUtf8("保存成功！＾_＾"));
  }

  // Clicking a style other than the one in use selects it. Clicking the style in use moves on to
  // the next in the order 标准 → 蓝色 → 绿色 → 银色 → 标准. For example, in the fifth step 标准 is in use, so
  // clicking it gives 蓝色; in the sixth step 蓝色 is in use, so clicking 标准 selects 标准.
  void styleClicksCycle() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    struct Step {
      const char* click;
      const char* checked;
      int skin;
    };
    const Step steps[] = {
        {"F选择框_蓝色风格", "F选择框_蓝色风格", 1},  // another style: that one
        {"F选择框_绿色风格", "F选择框_绿色风格", 2},
        {"F选择框_绿色风格", "F选择框_银色风格", 3},  // the style in use: the next
        {"F选择框_银色风格", "F选择框_标准风格", 0},
        {"F选择框_标准风格", "F选择框_蓝色风格", 1},
        {"F选择框_标准风格", "F选择框_标准风格", 0},
    };
    for (const auto& s : steps) {
      box(w.get(), s.click)->click();
      QCOMPARE(checkedStyles(w.get()), QString::fromUtf8(s.checked));
      QCOMPARE(ui::appliedSkin(w.get()), s.skin);
      // The style sheet is empty exactly when skin 0 is applied.
      QCOMPARE(w->styleSheet().isEmpty(), s.skin == 0);
    }
  }

  void keepOnTopAndArrangementClicks() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* top = box(w.get(), "F选择框_窗口置顶");
    top->click();
    QVERIFY(w->isAlwaysOnTop());
    top->click();
    QVERIFY(!w->isAlwaysOnTop());

    auto* number = box(w.get(), "F选择框_挑码面版排列2号码");
    auto* zodiac = box(w.get(), "F选择框_挑码面版排列1生肖");
    // Clicking ball 5 marks it; the checks below show that the mark survives the change of
    // arrangement.
    w->boardPage()->ball(5)->click();
    number->click();  // the ticked box: switches to the other arrangement
    QVERIFY(zodiac->isChecked());
    QVERIFY(!number->isChecked());
    QCOMPARE(w->boardPage()->arrangement(), board::Arrangement::Zodiac);
    QCOMPARE(companions(w.get()), (QList<int>{20, 156, 272}));
    QVERIFY(w->boardPage()->ball(5)->showsKilled());
    // Clicking the ticked zodiac box switches back to numbers. The next two clicks go to zodiac
    // and back again, ending on Number.
    zodiac->click();
    QVERIFY(number->isChecked());
    QCOMPARE(companions(w.get()), (QList<int>{282, 418, 104}));
    number->click();
    zodiac->click();
    QCOMPARE(w->boardPage()->arrangement(), board::Arrangement::Number);
    // The clicks reach the file only through the save button.
    QVERIFY(!w->context().settings.exists());
  }
};

QTEST_MAIN(SettingsPageTest)
#include "settings_page_test.moc"
