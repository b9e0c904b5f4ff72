// The main window: navigation, page titles, first-visit loads, close question.
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <functional>
#include <vector>

#include "helpers/FakePlatform.h"
#include "text/Gbk.h"
#include "ui/app/NavButton.h"
#include "ui/app/Startup.h"
#include "ui/board/BoardPage.h"
#include "ui/memo/MemoPage.h"
#include "ui/predict/LunarDateEdit.h"
#include "ui/predict/PredictPage.h"
#include "ui/records/RecordGridView.h"
#include "ui/records/RecordsPage.h"
#include "ui/settings/Skin.h"
#include "ui/web/Browser.h"
#include "ui/web/HelpPage.h"

using namespace corvanta;
using corvanta::testing::find;

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void windowShape() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Corvanta2018"));
    QCOMPARE(w->size(), QSize(1024, 768));
    QCOMPARE(find<QWidget>(w.get(), QStringLiteral("图形按钮_最小化"))->geometry(), QRect(886, 1, 45, 24));
    QCOMPARE(find<QWidget>(w.get(), QStringLiteral("图形按钮_关闭"))->geometry(), QRect(978, 1, 45, 24));
    QCOMPARE(w->pageTabs()->count(), 10);
    QCOMPARE(w->pageTabs()->geometry(), QRect(30, 94, 964, 644));
    QCOMPARE(w->pageTabs()->tabText(9), QString::fromUtf8("更新"));
    QCOMPARE(w->pageTitleLabel()->text(), QString::fromUtf8("首页"));
    for (int k = 1; k <= 9; ++k) {
      const auto* b = find<ui::NavButton>(w.get(), QString::fromUtf8(ui::pageTable()[k - 1].button));
      QCOMPARE(b->geometry(), QRect(46 + 50 * (k - 1), 34, 48, 48));
      QCOMPARE(b->isSelected(), k == 1);
    }
  }

  void selectPageSwitchesTabTitleAndFocus() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    struct Case {
      int k;
      int tab;
      const char* title;
      int left;
      const char* focus;
    };
    const Case cases[] = {{2, 1, "统计器", 96, "T编辑框_统计内容框"},
                          {5, 4, "备忘录", 246, "D编辑框"},
                          {8, 7, "软件设置", 396, "F分组框1"},
                          {7, 6, "号码属性", 346, nullptr},
                          {1, 0, "首页", 46, "H01"}};
    for (const auto& c : cases) {
      QTest::mouseClick(w->navButton(c.k), Qt::LeftButton);
      QCOMPARE(w->pageTabs()->currentIndex(), c.tab);
      for (int k = 1; k <= 9; ++k) QCOMPARE(w->navButton(k)->isSelected(), k == c.k);
      w->refreshPageTitle();
      QCOMPARE(w->pageTitleLabel()->text(), QString::fromUtf8(c.title));
      QCOMPARE(w->pageTitleLabel()->x(), c.left);
      if (c.focus) QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.focus));
    }
  }

  // Ctrl+Tab and Ctrl+Shift+Tab go through the page switch: the selected
  // button, the title and each page's first-visit work follow, the update page
  // is never reached, and the keys do nothing while the navigation is locked.
  void ctrlTabGoesThroughThePageSwitch() {
    testing::FakeWorld world;
    world.connectivity.online = false;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto press = [&](bool back) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w->pageTabs();
      if (back) QTest::keyClick(target, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      else QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
    };
    struct Step {
      bool back;
      int k;
    };
    // From 首页: back wraps to 帮助, on to 首页, then forward through 分析预测,
    // 开奖直播 and 开奖记录 (each page's first visit does its work).
    const Step steps[] = {{true, 9}, {false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5}, {false, 6}};
    for (const auto& s : steps) {
      press(s.back);
      QCOMPARE(w->pageTabs()->currentIndex(), ui::pageTable()[s.k - 1].tab);
      for (int k = 1; k <= 9; ++k) QCOMPARE(w->navButton(k)->isSelected(), k == s.k);
      w->refreshPageTitle();
      QCOMPARE(w->pageTitleLabel()->text(), QString::fromUtf8(ui::pageTable()[s.k - 1].title));
    }
    QVERIFY(w->loadedPageMarks().contains(QString::fromUtf8("分析预测=开")));
    QVERIFY(w->loadedPageMarks().contains(QString::fromUtf8("开奖直播=开")));
    QCOMPARE(find<QLabel>(w.get(), QString::fromUtf8("G标签_开奖记录提示"))->text(),
             QString::fromUtf8("错误！找不到开奖记录，请更新数据。"));
    QCOMPARE(find<QPlainTextEdit>(w.get(), QStringLiteral("D编辑框"))->toPlainText(), QString());  // no tab typed

    // Ctrl+Tab from 帮助 comes back to 首页, not to the hidden update page.
    w->selectPage(9);
    press(false);
    QCOMPARE(w->pageTabs()->currentIndex(), 0);
    QVERIFY(w->navButton(1)->isSelected());
    // The tab control's other page keys change nothing either.
    QTest::keyClick(w->pageTabs(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(w->pageTabs()->currentIndex(), 0);

    // In update mode the page stays where the update put it.
    w->enterUpdateMode();
    press(false);
    press(true);
    QCOMPARE(w->pageTabs()->currentIndex(), 9);
  }

  // Controls that take Tab for themselves (the records grid, the prediction's
  // date box, a text box) still let Ctrl+Tab and Ctrl+Shift+Tab switch pages,
  // and do not act on the key themselves.
  // Entered by Ctrl+Tab (from either side), the records page gives the focus
  // to the grid in front: the records, or after a query its result.
  void ctrlTabIntoTheRecordsPageFocusesTheGrid() {
    testing::FakeWorld world;
    world.connectivity.online = false;
    std::filesystem::copy_file(CORVANTA_SOURCE_DIR "/site/soft/kaijiangjilu.txt", world.dir.path() / "开奖记录.Quorr");
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* records = w->recordsPage();
    struct Case {
      int from;
      bool back;
      bool query;
    };
    for (const Case c : {Case{5, false, false}, Case{7, true, false}, Case{5, false, true}, Case{7, true, true}}) {
      if (c.query) {
        w->selectPage(6);
        records->runRecordQuery();
      } else {
        records->cancelQuery();
      }
      w->selectPage(c.from);
      QWidget* from = w->focusWidget() ? w->focusWidget() : w.get();
      if (c.back) QTest::keyClick(from, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      else QTest::keyClick(from, Qt::Key_Tab, Qt::ControlModifier);
      QVERIFY(w->navButton(6)->isSelected());
      QWidget* expected = c.query ? static_cast<QWidget*>(records->queryGrid()) : records->recordsGrid();
      QVERIFY2(w->focusWidget() == expected,
               qPrintable(QStringLiteral("from page %1: focus on %2")
                              .arg(c.from)
                              .arg(w->focusWidget() ? w->focusWidget()->objectName() : QStringLiteral("nothing"))));
    }
  }

  void ctrlTabSwitchesPagesFromControlsThatTakeTab() {
    testing::FakeWorld world;
    world.connectivity.online = false;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    struct Case {
      int page;
      const char* what;
      std::function<QWidget*()> control;
    };
    const Case cases[] = {
        {6, "records grid", [&] { return static_cast<QWidget*>(w->recordsPage()->recordsGrid()); }},
        {6, "query grid", [&] { return static_cast<QWidget*>(w->recordsPage()->queryGrid()); }},
        {3, "date box", [&] { return static_cast<QWidget*>(w->predictPage()->dateControl()->dateEdit()); }},
        {5, "memo", [&] { return find<QWidget>(w.get(), QStringLiteral("D编辑框")); }},
    };
    for (const auto& c : cases) {
      for (const bool back : {false, true}) {
        w->selectPage(c.page);
        QWidget* control = c.control();
        control->show();
        control->raise();
        control->setFocus(Qt::OtherFocusReason);
        const QDate dateBefore = w->predictPage()->dateControl()->date();
        if (back) QTest::keyClick(control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
        const int expected = back ? c.page - 1 : c.page + 1;
        QVERIFY2(w->navButton(expected)->isSelected(), c.what);
        QCOMPARE(w->pageTabs()->currentIndex(), ui::pageTable()[expected - 1].tab);
        QCOMPARE(w->predictPage()->dateControl()->date(), dateBefore);
      }
    }
    QCOMPARE(find<QPlainTextEdit>(w.get(), QStringLiteral("D编辑框"))->toPlainText(), QString());
  }

  void hoverTitleLastsUntilTheNextRefresh() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    QTest::mouseMove(w->navButton(4), QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->navButton(4), &move);
    QCOMPARE(w->pageTitleLabel()->text(), QString::fromUtf8("开奖直播"));
    QCOMPARE(w->pageTitleLabel()->x(), 196);
    w->refreshPageTitle();
    QCOMPARE(w->pageTitleLabel()->text(), QString::fromUtf8("首页"));
    QCOMPARE(w->pageTitleLabel()->x(), 46);
  }

  void webPagesLoadOnFirstVisitOnly() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* c1 = find<ui::Browser>(w.get(), QStringLiteral("C超文本浏览框1"));
    auto* c2 = find<ui::Browser>(w.get(), QStringLiteral("C超文本浏览框2"));
    auto* b4 = find<ui::Browser>(w.get(), QStringLiteral("B超文本浏览框4"));
    auto* b = find<ui::Browser>(w.get(), QStringLiteral("B超文本浏览框"));
    w->selectPage(3);
    w->selectPage(3);
    QCOMPARE(c1->navigationCount(), 1);
    QCOMPARE(c2->navigationCount(), 1);
    QCOMPARE(c1->currentUrl().toString(), QStringLiteral(CORVANTA_DEFAULT_SITE "/soft/kaijiangriqi.htm#Corvanta"));
    QCOMPARE(c2->currentUrl().toString(), QStringLiteral(CORVANTA_DEFAULT_SITE "/soft/FenXiYuCe.htm#Corvanta"));
    QCOMPARE(w->loadedPageMarks(), QString::fromUtf8("分析预测=开 "));
    w->selectPage(4);
    w->selectPage(4);
    QCOMPARE(b4->currentUrl().toString(), QStringLiteral(CORVANTA_DEFAULT_SITE "/#Corvanta"));
    QCOMPARE(b->currentUrl().toString(), QStringLiteral(CORVANTA_DEFAULT_SITE "/soft/HeZuoHuoBan.htm#Corvanta"));
    QCOMPARE(b4->navigationCount(), 1);
    QCOMPARE(w->loadedPageMarks(), QString::fromUtf8("分析预测=开 开奖直播=开 "));
  }

  void helpPageOfflineThenOnline() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* help = w->helpPage();
    auto* text = find<QPlainTextEdit>(w.get(), QStringLiteral("I编辑框_帮助"));
    auto topOf = [&] { return help->children().last(); };
    world.connectivity.online = false;
    w->selectPage(9);
    QCOMPARE(topOf(), static_cast<QObject*>(text));
    QCOMPARE(help->browser()->navigationCount(), 0);
    QVERIFY(!w->loadedPageMarks().contains(QString::fromUtf8("帮助=开")));
    world.connectivity.online = true;
    w->selectPage(9);
    w->selectPage(9);
    QCOMPARE(topOf(), static_cast<QObject*>(help->browser()));
    QCOMPARE(help->browser()->navigationCount(), 1);
    QCOMPARE(help->browser()->currentUrl().toString(), QStringLiteral(CORVANTA_DEFAULT_SITE "/soft/help.html#Nimbra"));
  }

  void siteAddressComesFromTheSettingsFile() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->context().settings.write("网站", "地址", "http://127.0.0.1:9/");
    w->startUp();
    QCOMPARE(w->boardPage()->homeBrowser()->currentUrl().toString(),
             QStringLiteral("http://127.0.0.1:9/soft/soft.htm"));
  }

  // The home page's address is taken at start-up; its view is made and loaded
  // once the window has been painted, whether it was painted before or after.
  void homePageLoadsOnceTheWindowIsPainted() {
    for (const bool shownFirst : {false, true}) {
      testing::FakeWorld world;
      auto w = world.makeWindow();
      auto* home = w->boardPage()->homeBrowser();
      if (shownFirst) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();
      }
      w->startUp();
      QCOMPARE(home->navigationCount(), 1);
      QCOMPARE(home->currentUrl().toString(), QStringLiteral(CORVANTA_DEFAULT_SITE "/soft/soft.htm"));
      if (!shownFirst) {
        QVERIFY(home->hasPendingLoad());
        w->show();
      }
      QTRY_VERIFY_WITH_TIMEOUT(!home->hasPendingLoad(), 2000);
      QCOMPARE(home->navigationCount(), 1);
      QCOMPARE(home->currentUrl().toString(), QStringLiteral(CORVANTA_DEFAULT_SITE "/soft/soft.htm"));
    }
  }

  // The program's start: the settings file's look is on the window at its
  // first paint, and the rest of start-up (memo, timers, the home page's
  // address) comes on a later turn, after which the caller's step runs.
  void launchPaintsTheChosenLookFirstThenStartsUp() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->context().settings.write("软件设置参数", "风格", text::gbk("绿色"));
    w->context().settings.write("软件设置参数", "置顶", text::gbk("真"));
    {
      QFile memo(QString::fromStdString((world.dir.path() / "备忘录.txt").string()));
      QVERIFY(memo.open(QIODevice::WriteOnly));
      memo.write(QByteArray::fromStdString(text::gbk("第一行\r\n")));
    }
    auto* memoBox = find<QPlainTextEdit>(w.get(), QString::fromUtf8("D编辑框"));
    struct AtFirstPaint {
      bool seen = false;
      int skin = -1;
      bool onTop = false, startedUp = false;
      QString memo;
    } first;
    bool afterStartUp = false, afterStartUpSawTimers = false;
    // Seen before the window's own paint handler runs.
    struct Watch : QObject {
      std::function<void()> onPaint;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && onPaint) std::exchange(onPaint, {})();
        return false;
      }
    } watch;
    watch.onPaint = [&] {
      first = {true, ui::appliedSkin(w.get()), w->isAlwaysOnTop(), w->boardTimer()->isActive(), memoBox->toPlainText()};
    };
    w->installEventFilter(&watch);
    w->launch([&] {
      afterStartUp = true;
      afterStartUpSawTimers = w->boardTimer()->isActive() && w->updateCheckTimer()->isActive();
    });
    QVERIFY(!w->isVisible());  // nothing happens before the event loop runs
    QTRY_VERIFY_WITH_TIMEOUT(afterStartUp, 5000);
    QVERIFY(first.seen);
    QCOMPARE(first.skin, 2);
    QVERIFY(first.onTop);
    QVERIFY(!first.startedUp);
    QCOMPARE(first.memo, QString());
    QVERIFY(afterStartUpSawTimers);
    QCOMPARE(memoBox->toPlainText(), QString::fromUtf8("第一行\n"));
    QCOMPARE(w->boardPage()->homeBrowser()->currentUrl().toString(),
             QStringLiteral(CORVANTA_DEFAULT_SITE "/soft/soft.htm"));
    // Start-up ran once: its wait for the paint is over.
    QVERIFY(!w->launchTimer()->isActive());
  }

  // A window that is never painted (not exposed: its paints are held back
  // here) starts up all the same when launch()'s wait for the paint runs out.
  void launchStartsUpWithoutAPaint() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    struct NoPaint : QObject {
      bool held = true;
      bool eventFilter(QObject*, QEvent* e) override { return held && e->type() == QEvent::Paint; }
    } noPaint;
    w->installEventFilter(&noPaint);
    int calls = 0;
    w->launch([&] { ++calls; });
    QTRY_VERIFY_WITH_TIMEOUT(w->launchTimer() != nullptr, 2000);
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
    QVERIFY(!w->boardTimer()->isActive());
    QVERIFY(QMetaObject::invokeMethod(w->launchTimer(), "timeout"));
    QCOMPARE(calls, 1);
    QVERIFY(w->boardTimer()->isActive());
    // A late paint does not start it up a second time.
    noPaint.held = false;
    w->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
  }

  void boardTickCountsAndRefreshesTitle() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* label = find<QLabel>(w.get(), QStringLiteral("A标签10"));
    QCOMPARE(label->text(), QString::fromUtf8("号码数："));
    w->startUp();
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString::fromUtf8("号码数：49码"), 1000);
    QTest::mouseClick(find<QWidget>(w.get(), QStringLiteral("H07")), Qt::LeftButton);
    QCOMPARE(label->text(), QString::fromUtf8("号码数：49码"));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString::fromUtf8("号码数：48码"), 1000);
  }

  void updateCheckTimerFiresOnceAndStops() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->startUp();
    QCOMPARE(w->updateCheckTimer()->interval(), 5000);
    QVERIFY(w->updateCheckTimer()->isActive());
    QCOMPARE(w->boardTimer()->interval(), 100);
    world.connectivity.online = false;
    QVERIFY(QMetaObject::invokeMethod(w->updateCheckTimer(), "timeout"));
    QVERIFY(!w->updateCheckTimer()->isActive());
    QCOMPARE(world.connectivity.checks, 1);
  }

  void closeAsksOnlyAboutAChangedMemo() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    QVERIFY(w->requestClose());
    QCOMPARE(world.questions.asked.size(), 0);
    w->memoPage()->editor()->setPlainText(QStringLiteral("note"));
    w->memoPage()->editor()->document()->setModified(true);
    world.questions.answers = {QMessageBox::Cancel, QMessageBox::No};
    QVERIFY(!w->requestClose());
    QCOMPARE(world.questions.asked.last().text, QString::fromUtf8("内容已经被修改，是否保存？"));
    QCOMPARE(world.questions.asked.last().title, QString::fromUtf8("提醒"));
    QVERIFY(w->requestClose());
  }

  // corvanta --help and --version answer in the shell and end: no display is
  // there, so a window could not even be made, and no file is written.
  void helpAndVersionAnswerWithoutAWindow() {
    testing::TempDir home;
    struct Case {
      const char* option;
      const char* starts;
    };
    const Case cases[] = {{"--help", "usage: corvanta"},
                          {"-h", "usage: corvanta"},
                          {"--version", "corvanta " CORVANTA_VERSION "\n"},
                          {"-V", "corvanta " CORVANTA_VERSION "\n"}};
    for (const auto& c : cases) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"}) env.remove(name);
      env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
      p.setProcessEnvironment(env);
      p.start(QStringLiteral(CORVANTA_PROGRAM), {QString::fromLatin1(c.option)});
      QVERIFY2(p.waitForFinished(30000), c.option);
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QVERIFY2(p.exitCode() == 0, qPrintable(p.readAllStandardError()));
      QVERIFY2(p.readAllStandardOutput().startsWith(c.starts), c.option);
    }
    QVERIFY(std::filesystem::is_empty(home.path()));
  }

  // An option that is neither the program's nor Qt's is refused in the shell
  // with the status 2 before any display is opened; Qt's own options, with
  // their values, are let through to the window.
  void unknownOptionsAreRefusedWithoutADisplay() {
    testing::TempDir home;
    struct Case {
      QStringList args;
      const char* says;
    };
    const Case refused[] = {{{"--bogus"}, "unknown option '--bogus'"},
                            {{"-platform", "offscreen", "-x"}, "unknown option '-x'"},
                            {{"--style=fusion", "-"}, "unknown option '-'"},
                            {{"-reverse", "-style"}, "option '-style' needs a value"}};
    for (const auto& c : refused) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"}) env.remove(name);
      env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
      p.setProcessEnvironment(env);
      p.start(QStringLiteral(CORVANTA_PROGRAM), c.args);
      QVERIFY2(p.waitForFinished(30000), c.says);
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      const QByteArray err = p.readAllStandardError();
      QVERIFY2(p.exitCode() == 2, err.constData());
      QVERIFY2(err.contains(c.says) && err.contains("corvanta --help"), err.constData());
      QVERIFY(p.readAllStandardOutput().isEmpty());
    }
    QVERIFY(std::filesystem::is_empty(home.path()));

    // Accepted: nothing is answered in the shell and the window starts.
    const QList<QStringList> accepted{{},
                                      {"-platform", "xcb", "-display", ":1"},
                                      {"--platform=wayland", "-reverse", "-style", "fusion"},
                                      {"-qwindowgeometry", "800x600", "-stylesheet", "a.qss", "-session", "s"},
                                      {"--webEngineArgs", "--remote-debugging-port=9000"}};
    for (const QStringList& args : accepted) {
      std::vector<QByteArray> bytes{"corvanta"};
      for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
      std::vector<char*> argv;
      for (auto& b : bytes) argv.push_back(b.data());
      QVERIFY2(!ui::answerCommandLine(static_cast<int>(argv.size()), argv.data()), qPrintable(args.join(' ')));
    }
  }

  // The window's class in WM_CLASS is the application name, the menu entry's
  // StartupWMClass names the same, the Wayland app id is the entry's name,
  // and the window icon is the packaged icon in every size.
  void desktopIdentityAgreesWithTheMenuEntry() {
    const QString entryPath = QStringLiteral(CORVANTA_SOURCE_DIR "/packaging/org.corvanta.Corvanta.desktop");
    QFile entry(entryPath);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    QVERIFY(lines.contains(QStringLiteral("Icon=corvanta")));
    ui::setUpDesktopApplication();
    QVERIFY(lines.contains(QStringLiteral("StartupWMClass=") + QCoreApplication::applicationName()));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Corvanta2018"));  // the window title's name
    QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), QFileInfo(entryPath).fileName());

    testing::FakeWorld world;
    auto w = world.makeWindow();
    const QIcon icon = w->windowIcon();
    QVERIFY(!icon.isNull());
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
      QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
      QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
      // The built-in copy is the packaged file.
      QFile builtIn(QStringLiteral(":/icons/corvanta-%1.png").arg(size));
      QFile packaged(QStringLiteral(CORVANTA_SOURCE_DIR "/packaging/icons/corvanta-%1.png").arg(size));
      QVERIFY(builtIn.open(QIODevice::ReadOnly) && packaged.open(QIODevice::ReadOnly));
      QCOMPARE(builtIn.readAll(), packaged.readAll());
    }
  }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
