// The records page: first load, font controls, update and restore against a
// loopback site, and the query with its grid and check boxes. The page is
// built alone over fakes; the first visit and the detail option are also
// followed through the window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "helpers/FakeRequests.h"
#include "records/DrawRecords.h"
#include "records/RecordGrid.h"
#include "support/LoopbackServer.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/records/RecordGridView.h"
#include "ui/records/RecordsPage.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Draw lines (UTF-8) as an encrypted record file's bytes.
std::string recordFile(const QStringList& lines) {
  std::string plain;
  for (const auto& l : lines) plain += text::gbk(l.toStdString()) + "\r\n";
  return records::rc4(records::defaultPassPhrase(), plain);
}

const QStringList kTwo = {u("2014118 20141009 33 05 41 12 27 08 08 狗 金"),
                          u("2014119 20141011 01 02 03 04 05 06 49 马 火")};
const QStringList kFive = kTwo + QStringList{u("2014120 20141014 10 20 30 40 41 42 25 龙 木"),
                                             u("2014121 20141016 11 21 31 41 42 43 24 蛇 土"),
                                             u("2014122 20141018 12 22 32 42 43 44 01 马 水")};

// The records page alone over fakes of the platform, the question box and the
// statistics input it feeds; or, `inWindow`, the page of a whole window.
struct Page {
  explicit Page(bool inWindow = false) {
    if (inWindow) {
      window = world.makeWindow();
      page = window->recordsPage();
    } else {
      alone = std::make_unique<ui::RecordsPage>(ctx, questions, statistics);
      page = alone.get();
    }
    grid = page->recordsGrid()->records();
    query = page->queryGrid()->records();
  }
  testing::FakeWorld world;
  ui::AppContext ctx{world.platform()};
  testing::AskThrough questions{world.questions};
  testing::FakeStatisticsFeed statistics;
  std::unique_ptr<ui::RecordsPage> alone;
  std::unique_ptr<ui::MainWindow> window;
  ui::RecordsPage* page = nullptr;
  ui::RecordTableModel* grid = nullptr;
  ui::RecordTableModel* query = nullptr;

  QWidget* root() const { return window ? static_cast<QWidget*>(window.get()) : page; }
  ui::AppContext& context() { return window ? window->context() : ctx; }

  std::filesystem::path file() const { return world.dir / records::kRecordFileName; }
  std::filesystem::path backup() const { return world.dir / records::kBackupFileName; }
  void writeRecords(const QStringList& lines) const { QVERIFY(text::writeFileAtomically(file(), recordFile(lines))); }
  // The first visit as the navigation makes it, until its read is taken in.
  void open() {
    page->openRecordsPage();
    QTRY_VERIFY(!page->readingRecords());
  }
  QLabel* message() const { return find<QLabel>(root(), u("G标签_开奖记录提示")); }
  QString shown() const { return message()->isVisibleTo(page) ? message()->text() : QString(); }
  template <typename T>
  T* control(const char* name) const {
    return find<T>(root(), u(name));
  }
  // The page fetches from this loopback site, with the connection up or down.
  void useSite(const testing::LoopbackServer& site, bool online = true) {
    context().settings.write("网站", "地址", site.baseUrl());
    world.connectivity.online = online;
  }
  // The option as start-up sets it: the settings page's box (or the options
  // alone), then both grids.
  void setDetail(bool on) {
    if (window) {
      find<QCheckBox>(window.get(), u("F选择框_开奖记录显示详细项目"))->setChecked(on);
    } else {
      auto options = ctx.options.now();
      options.detailColumns = on;
      ctx.options.set(options);
    }
    page->setDetailColumns(on);
  }
};

}  // namespace

class RecordsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void missingFileShowsTheNoticeAndLeavesTheGridEmpty() {
    Page p(true);
    p.window->selectPage(6);
    QCOMPARE(p.window->pageTabs()->currentIndex(), 5);
    QCOMPARE(p.shown(), u("错误！找不到开奖记录，请更新数据。"));
    QCOMPARE(p.grid->rowCount(), 0);
    QCOMPARE(p.control<QTimer>("G时钟1")->interval(), 5000);
  }

  void firstVisitFillsTheGridOnce() {
    Page p;
    p.setDetail(true);
    p.writeRecords(kTwo);
    p.open();
    QCOMPARE(p.grid->rowCount(), 2);
    QCOMPARE(p.grid->columnCount(), 19);
    QCOMPARE(p.shown(), u("导入开奖记录成功！^_^"));
    QCOMPARE(p.grid->cellText(1, 0), u("1"));
    QCOMPARE(p.grid->cellText(1, 1), u("2014118"));
    QCOMPARE(p.grid->cellText(1, 3), u("05 08 12 27 33 41 "));
    QCOMPARE(p.grid->cellText(1, 14), u("红"));
    QCOMPARE(p.grid->cellText(2, 11), u("13合"));
    QCOMPARE(p.grid->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), u("特别号码"));
    const QModelIndex ball = p.grid->index(0, 5);
    QVERIFY(p.grid->data(ball, Qt::DecorationRole).canConvert<QPixmap>());
    QCOMPARE(p.grid->data(ball, Qt::DisplayRole).toString(), QString());
    QCOMPARE(p.grid->data(p.grid->index(0, 14), Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 192));
    QCOMPARE(p.grid->data(p.grid->index(0, 12), Qt::BackgroundRole).value<QColor>(), QColor(236, 236, 236));
    QCOMPARE(p.page->recordsGrid()->columnWidth(3), 160);
    QCOMPARE(p.page->recordsGrid()->currentIndex().row(), 1);  // the last row is current

    // Reopening does not load again, even when the file changed meanwhile.
    p.writeRecords(kFive);
    p.open();
    QCOMPARE(p.grid->rowCount(), 2);
  }

  // The first visit reads the record file on a worker: the navigation is
  // back before the records are in (the importing notice stands, the grid is
  // empty). Whatever needs the records or replaces the file meanwhile takes
  // the read in first, so it sees every draw and never the empty store, and
  // the read it overtook does not land again over what came after.
  void theFirstReadRunsOffTheWindowsThread() {
    const QStringList kSix = kFive + QStringList{u("2014123 20141021 13 23 33 43 44 45 02 蛇 金")};
    testing::LoopbackServer site;
    site.serve("/soft/kaijiangjilu.txt", recordFile(kSix));
    const QString imported = u("导入开奖记录成功！^_^");
    struct Case {
      const char* name;
      std::function<void(Page&)> meanwhile;
      int rows;  // of the records grid afterwards; -1 when the window is gone
      QString message;
    };
    const Case cases[] = {
        {"query",
         [](Page& p) {
           p.control<QLineEdit>("G编辑框_数据")->setText(u("2014"));
           p.page->runRecordQuery();
           QCOMPARE(p.query->rowCount(), 5);
         },
         5, u("查询数据成功！^_^")},
        {"analysis window",
         [](Page& p) {
           p.control<QPushButton>("G按钮_走势分析")->click();
           // Four of the five: the first draw's special number repeats a regular one.
           QCOMPARE(p.page->analysisWindow()->parsedDraws(), 4u);
         },
         5, imported},
        {"restore",
         [](Page& p) {
           QVERIFY(text::writeFileAtomically(p.backup(), recordFile(kTwo)));
           p.page->restoreDrawRecords();
         },
         2, u("恢复到上一次备份成功！^_^")},
        {"update",
         [&site](Page& p) {
           // The download may come before or after the read is in: either
           // way the grid ends with the new file and the old one is the backup.
           p.useSite(site);
           QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
           p.page->updateDrawRecords();
           QVERIFY(finished.wait(10000));
           QCOMPARE(text::readFile(p.backup()), recordFile(kFive));
         },
         6, u("更新开奖记录成功！^_^")},
        {"font size step",
         [](Page& p) {
           auto* size = p.control<ui::FontSizeBox>("G编辑框_字体大小");
           size->stepBy(1);
           QCOMPARE(size->value(), 11);
           QCOMPARE(p.grid->fontSize(), 11);
         },
         5, imported},
        {"leave and come back",
         [](Page& p) {
           // Each page switch lets the window's events run, so the read may
           // be in by now; the page is never empty without a read under way.
           p.window->selectPage(1);
           p.window->selectPage(6);
           QVERIFY(p.page->readingRecords() || p.grid->rowCount() == 5);
         },
         5, imported},
        {"close", [](Page& p) { p.window.reset(); }, -1, {}},
    };
    for (const auto& c : cases) {
      Page p(true);
      p.writeRecords(kFive);
      p.window->selectPage(6);
      QVERIFY2(p.page->readingRecords(), c.name);
      QCOMPARE(p.grid->rowCount(), 0);
      QCOMPARE(p.shown(), u("正在努力导入开奖记录，请稍候..."));
      c.meanwhile(p);
      if (QTest::currentTestFailed()) QFAIL(c.name);
      if (c.rows < 0) {
        QCoreApplication::processEvents();
        continue;
      }
      QTRY_VERIFY(!p.page->readingRecords());
      QCoreApplication::processEvents();  // the overtaken read's own report
      QVERIFY2(p.grid->rowCount() == c.rows, c.name);
      QCOMPARE(p.page->store().size(), std::size_t(c.rows));
      QVERIFY2(p.shown() == c.message, qPrintable(u(c.name) + ": " + p.shown()));
    }
  }

  void detailOptionOffLeavesTheDetailColumnsEmpty() {
    Page p;
    p.setDetail(false);
    p.writeRecords(kTwo);
    p.open();
    QCOMPARE(p.grid->columnCount(), 8);
    QCOMPARE(p.grid->grid().cellText(1, 14), std::string_view());
  }

  void fontControlsApplyWrapAndSave() {
    Page p;
    auto& ini = p.context().settings;
    ini.write("开奖记录参数", "字体颜色", "255");
    ini.write("开奖记录参数", "字体大小", "12");
    p.writeRecords(kTwo);
    p.open();
    QCOMPARE(p.grid->fontColour(), 255);
    QCOMPARE(p.query->fontSize(), 12);
    QCOMPARE(p.grid->data(p.grid->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(p.grid->data(p.grid->index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    auto* size = p.control<ui::FontSizeBox>("G编辑框_字体大小");
    QCOMPARE(size->value(), 12);

    struct Step {
      int from, steps, to;
    };
    for (const Step s : {Step{8, -1, 30}, Step{30, 1, 8}, Step{12, 1, 13}, Step{9, -1, 8}}) {
      size->setValue(s.from);
      size->stepBy(s.steps);
      QCOMPARE(size->value(), s.to);
      QCOMPARE(p.grid->fontSize(), s.to);
      QCOMPARE(p.query->fontSize(), s.to);
    }
    p.page->chooseFontColour(QColor(0, 0, 255));
    QCOMPARE(p.grid->fontColour(), 0xFF0000);
    QCOMPARE(ini.read("开奖记录参数", "字体颜色"), std::string("255"));  // nothing saved yet
    QTest::mouseClick(p.control<QPushButton>("G按钮_保存"), Qt::LeftButton);
    QCOMPARE(ini.read("开奖记录参数", "字体颜色"), std::to_string(0xFF0000));
    QCOMPARE(ini.read("开奖记录参数", "字体大小"), std::string("8"));
    QCOMPARE(p.shown(), u("设置开奖记录字体颜色、大小成功！"));
  }

  void updateAndRestoreAgainstTheSite() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    p.writeRecords(kTwo);
    p.open();
    QCOMPARE(p.grid->rowCount(), 2);
    auto* update = p.control<QPushButton>("G按钮_更新数据");
    auto* restore = p.control<QPushButton>("G按钮_恢复");
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);

    // Three new draws: backup made, the grid gains exactly the three rows.
    site.serve("/soft/kaijiangjilu.txt", recordFile(kFive));
    QTest::mouseClick(update, Qt::LeftButton);
    // Under way the update button stops the download; restore waits.
    QVERIFY(update->isEnabled() && !restore->isEnabled());
    QCOMPARE(update->text(), u("停止更新"));
    QCOMPARE(p.shown(), u("正在检查开奖记录，请耐心等待。。。"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("更新开奖记录成功！^_^"));
    QVERIFY(update->isEnabled() && restore->isEnabled());
    QCOMPARE(p.grid->rowCount(), 5);
    QCOMPARE(p.grid->cellText(5, 1), u("2014122"));
    QCOMPARE(text::readFile(p.file()), recordFile(kFive));
    QCOMPARE(text::readFile(p.backup()), recordFile(kTwo));
    QCOMPARE(site.hits("/soft/kaijiangjilu.txt"), 1);

    // The same file again: up to date; the first backup stays.
    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("开奖记录是最新的！"));
    QCOMPARE(text::readFile(p.backup()), recordFile(kTwo));

    // Failed fetches and bodies that are no record file touch nothing.
    struct Bad {
      const char* name;
      std::string body;
      int status;
    };
    const Bad bad[] = {{"404", recordFile(kTwo), 404},
                       {"500", recordFile(kTwo), 500},
                       {"empty", "", 200},
                       {"1308 bytes", std::string(1308, 'x'), 200},
                       {"zero first", std::string("\0", 1) + recordFile(kTwo), 200},
                       {"garbage", "<html>busy, try later</html>", 200}};
    for (const auto& b : bad) {
      site.serve("/soft/kaijiangjilu.txt", b.body, b.status);
      QTest::mouseClick(update, Qt::LeftButton);
      QVERIFY2(finished.wait(10000), b.name);
      QVERIFY2(p.shown() == u("读取开奖记录失败！@_@ 请重新更新或检查网络连接！"), b.name);
      QCOMPARE(text::readFile(p.file()), recordFile(kFive));
      QCOMPARE(text::readFile(p.backup()), recordFile(kTwo));
      QCOMPARE(p.grid->rowCount(), 5);
    }

    // Restore: the grid shows exactly the file as it was before the update.
    QTest::mouseClick(restore, Qt::LeftButton);
    QCOMPARE(p.shown(), u("恢复到上一次备份成功！^_^"));
    QCOMPARE(p.grid->rowCount(), 2);
    QCOMPARE(p.grid->cellText(2, 1), u("2014119"));
    QCOMPARE(text::readFile(p.file()), recordFile(kTwo));
    QVERIFY(!text::fileExists(p.backup()));
    QTest::mouseClick(restore, Qt::LeftButton);
    QCOMPARE(p.shown(), u("找不到备份文件！@_@ 恢复失败！"));
    QCOMPARE(p.grid->rowCount(), 2);
  }

  void updateWithoutConnectionFetchesNothing() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site, false);
    site.serve("/soft/kaijiangjilu.txt", recordFile(kFive));
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    QTest::mouseClick(p.control<QPushButton>("G按钮_更新数据"), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(p.shown(), u("未与互联网连接！@_@ 请检查网络连接！"));
    QVERIFY(p.control<QPushButton>("G按钮_更新数据")->isEnabled());
    QVERIFY(!text::fileExists(p.file()));
    QCOMPARE(site.hits("/soft/kaijiangjilu.txt"), 0);
  }

  void updateIntoAnEmptyFolderMakesNoBackup() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    site.serve("/soft/kaijiangjilu.txt", recordFile(kTwo));
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("更新开奖记录成功！^_^"));
    QCOMPARE(p.grid->rowCount(), 2);
    QVERIFY(!text::fileExists(p.backup()));
  }

  // Random bytes as the local record file: the page says the file is damaged
  // and shows no row; the next update replaces it without keeping it as the backup.
  void aDamagedLocalFileIsReportedAndNeverBackedUp() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    std::string noise(3000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 11);
    QVERIFY(text::writeFileAtomically(p.file(), noise));
    p.open();
    QCOMPARE(p.shown(), u("开奖记录文件已损坏！@_@ 请更新数据或恢复备份。"));
    QCOMPARE(p.grid->rowCount(), 0);
    QVERIFY(p.page->store().empty());

    site.serve("/soft/kaijiangjilu.txt", recordFile(kTwo));
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("更新开奖记录成功！^_^"));
    QCOMPARE(p.grid->rowCount(), 2);
    QCOMPARE(text::readFile(p.file()), recordFile(kTwo));
    QVERIFY(!std::filesystem::exists(p.backup()));

    // A damaged backup is not restored over the sound file.
    QVERIFY(text::writeFileAtomically(p.backup(), noise));
    p.page->restoreDrawRecords();
    QCOMPARE(p.shown(), u("备份文件已损坏！@_@ 恢复失败！"));
    QCOMPARE(text::readFile(p.file()), recordFile(kTwo));
    QCOMPARE(p.grid->rowCount(), 2);
  }

  // A record file cut short (the bundled history cut at 64 KiB, as a copy
  // that stopped early): the grid shows the whole draws only, never the torn
  // line as a made-up draw, says the file is incomplete and how many draws it
  // read, and the file is left as it was.
  void aCutFileShowsOnlyItsWholeDrawsAndSaysSo() {
    Page p;
    const auto site = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
    QVERIFY(site);
    const std::string cut = site->substr(0, 65536);
    QVERIFY(text::writeFileAtomically(p.file(), cut));
    p.open();
    QCOMPARE(p.grid->rowCount(), 1456);
    QCOMPARE(p.grid->cellText(1456, 1), u("2005127"));
    QCOMPARE(p.shown(), u("开奖记录文件不完整！@_@ 最后一行（第1457行）不是完整的开奖记录，没有显示；"
                          "共读入1456期完整记录。请更新数据或恢复备份。"));
    QCOMPARE(p.control<QTimer>("G时钟1")->interval(), 15000);
    QCOMPARE(text::readFile(p.file()), cut);
  }

  // A damaged line in the middle is left out and named; a whole line whose
  // period jumps by years (one flipped byte) is shown but named to check.
  void damagedAndOutOfOrderLinesAreNamed() {
    Page p;
    p.writeRecords(
        {kFive[0], u("3014119 20141011 01 02 03 04 05 06 49 马 火"), kFive[2], u("2014121 2014"), kFive[3], kFive[4]});
    p.open();
    QCOMPARE(p.grid->rowCount(), 5);
    QCOMPARE(p.grid->cellText(2, 1), u("3014119"));
    QCOMPARE(p.grid->cellText(4, 1), u("2014121"));
    QCOMPARE(p.shown(), u("开奖记录文件有1行已损坏！@_@ 这些行（第4行）没有显示；共读入5期完整记录。"
                          "另有1处期数或日期顺序不符，请核对。"));
    // The order alone names the line and its period.
    Page q;
    q.writeRecords({kFive[0], u("3014119 20141011 01 02 03 04 05 06 49 马 火"), kFive[2]});
    q.open();
    QCOMPARE(q.grid->rowCount(), 3);
    QCOMPARE(q.shown(), u("开奖记录第2行（3014119期）的期数或日期与上一期顺序不符，请核对。"));
  }

  // A folder where the backup belongs: the update stops before the history is
  // replaced, and says why.
  void anUpdateWithoutItsBackupReplacesNothing() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    p.writeRecords(kTwo);
    std::filesystem::create_directory(p.backup());
    p.open();
    site.serve("/soft/kaijiangjilu.txt", recordFile(kFive));
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("备份开奖记录失败！@_@ 开奖记录没有更新，请检查这个文件夹是否可写：") +
                            QString::fromStdString(p.world.dir.path().string()));
    QCOMPARE(text::readFile(p.file()), recordFile(kTwo));
    QCOMPARE(p.grid->rowCount(), 2);
    QVERIFY(p.control<QPushButton>("G按钮_更新数据")->isEnabled());
  }

  // After an update to a shorter history, and after a restore, the grid holds
  // exactly the file's draws.
  void theGridShowsExactlyTheFilesDraws() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    p.writeRecords(kFive);
    p.open();
    QCOMPARE(p.grid->rowCount(), 5);
    const QStringList shorter = {kFive[0], kFive[1], kFive[2]};
    site.serve("/soft/kaijiangjilu.txt", recordFile(shorter));
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    p.world.questions.answers.push_back(QMessageBox::Yes);  // fewer draws: replaced once agreed
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("更新开奖记录成功！^_^"));
    QCOMPARE(p.grid->rowCount(), 3);
    QCOMPARE(p.grid->cellText(3, 1), u("2014120"));
    QCOMPARE(p.page->recordsGrid()->model()->rowCount(), 3);

    // The same file again: up to date, nothing changes.
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("开奖记录是最新的！"));
    QCOMPARE(p.grid->rowCount(), 3);

    // The backup (the five draws) comes back whole.
    p.page->restoreDrawRecords();
    QCOMPARE(p.grid->rowCount(), 5);
    QCOMPARE(p.grid->cellText(5, 1), u("2014122"));
  }

  // Downloads that are not whole never replace the history: an endless body
  // is stopped at the cap, a body cut short (with or without its length
  // announced) is refused, and each says why while the file stays as it was.
  void downloadsThatAreNotWholeLeaveTheHistory() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    QStringList history;
    for (int i = 1; i <= 400; ++i)
      history << u("2014%1 20141009 33 05 41 12 27 08 08 狗 金").arg(i, 3, 10, QLatin1Char('0'));
    p.writeRecords(history);
    p.open();
    const std::string whole = recordFile(history);
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    const std::string path = "/soft/kaijiangjilu.txt";
    const QString incomplete = u("开奖记录没有下载完整！@_@ 原有开奖记录没有改动，请重新更新。");
    struct Case {
      const char* name;
      std::function<void()> serve;
      QString message;
    };
    const Case cases[] = {
        {"endless", [&] { site.serveEndless(path); },
         u("开奖记录文件过大（超过32MB）！@_@ 已停止下载，原有开奖记录没有改动。")},
        {"closed after 30% without a length",
         [&] { site.serveWithoutLength(path, whole.substr(0, whole.size() * 3 / 10 + 7)); }, incomplete},
        {"closed inside the last line's line break",
         [&] { site.serveWithoutLength(path, whole.substr(0, whole.size() - 1)); }, incomplete},
        {"length announced, connection dropped",
         [&] {
           site.serveCutShort(path, whole.substr(0, whole.size() / 2), whole.size());
           QTimer::singleShot(300, [&] { site.release(); });
         },
         incomplete},
    };
    for (const auto& c : cases) {
      c.serve();
      p.page->updateDrawRecords();
      QVERIFY2(finished.wait(20000), c.name);
      QVERIFY2(p.shown() == c.message, qPrintable(u(c.name) + ": " + p.shown()));
      QVERIFY2(text::readFile(p.file()) == whole, c.name);
      QVERIFY2(!text::fileExists(p.backup()), c.name);
      QCOMPARE(p.grid->rowCount(), 400);
    }
    // The endless answer was stopped near the cap, not read on and on.
    QVERIFY(site.bytesSent(path) < 64u * 1024 * 1024);

    // Cut on a line break: whole lines, but fewer of them. The user is asked;
    // No keeps the file, Yes replaces it (the old history becomes the backup).
    const std::string shorter = recordFile(history.mid(0, 120));
    site.serveWithoutLength(path, shorter);
    p.world.questions.answers.push_back(QMessageBox::No);
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QVERIFY(p.world.questions.asked.last().text.contains(u("只有 120 期，比现有的 400 期少 280 期")));
    QCOMPARE(p.shown(), u("开奖记录没有更新：下载的开奖记录比现有的少，原有开奖记录没有改动。"));
    QCOMPARE(text::readFile(p.file()), whole);
    p.world.questions.answers.push_back(QMessageBox::Yes);
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("更新开奖记录成功！^_^"));
    QCOMPARE(text::readFile(p.file()), shorter);
    QCOMPARE(text::readFile(p.backup()), whole);
    QCOMPARE(p.grid->rowCount(), 120);
  }

  // A slow site never holds the page: while the download runs the notice
  // stays and tells what has come, and the update button stops it; a trickle
  // below the least rate and a download past its deadline end with their own
  // message. Each way leaves the history as it was; a slow download that
  // keeps the least rate is taken whole. (Short windows stand in for the
  // real ones.)
  void slowDownloadsEndAndThePageSaysWhy() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    p.writeRecords(kTwo);
    p.open();
    const std::string before = recordFile(kTwo);
    const std::string body = recordFile(kFive);
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    const std::string path = "/soft/kaijiangjilu.txt";
    auto* update = p.control<QPushButton>("G按钮_更新数据");
    auto* restore = p.control<QPushButton>("G按钮_恢复");
    auto* messageTimer = p.control<QTimer>("G时钟1");
    struct Case {
      const char* name;
      std::size_t bytesPerStep;
      int windowMs;
      qint64 minWindowBytes;
      int deadlineMs;
      bool cancel;
      QString message;
    };
    const Case cases[] = {
        {"1 byte every 20 ms, 200 bytes wanted every 200 ms", 1, 200, 200, 60000, false,
         u("下载开奖记录太慢，已停止！@_@ 原有开奖记录没有改动，请稍后重新更新或检查网络连接。")},
        {"fast enough, but not whole within 300 ms", 4, 0, 0, 300, false,
         u("下载开奖记录超时，已停止！@_@ 原有开奖记录没有改动，请稍后重新更新或检查网络连接。")},
        {"stopped with the button", 1, 0, 0, 60000, true, u("已停止更新开奖记录，原有开奖记录没有改动。")},
    };
    for (const Case& c : cases) {
      site.serveTrickle(path, body, c.bytesPerStep, 20);
      p.page->setDownloadLimits(30000, c.windowMs, c.minWindowBytes, c.deadlineMs);
      p.page->updateDrawRecords();
      // Under way: the page says so for as long as it takes.
      QTRY_VERIFY2(p.shown().contains(u("已收到")), c.name);
      QVERIFY2(p.shown().startsWith(u("正在检查开奖记录，请耐心等待。。。")), c.name);
      QVERIFY2(!messageTimer->isActive(), c.name);
      QCOMPARE(update->text(), u("停止更新"));
      QVERIFY(update->isEnabled());
      QVERIFY(!restore->isEnabled());
      if (c.cancel) update->click();
      QTRY_VERIFY2_WITH_TIMEOUT(finished.count() == 1, c.name, 10000);
      QVERIFY2(p.shown() == c.message, qPrintable(u(c.name) + ": " + p.shown()));
      QVERIFY2(messageTimer->isActive(), c.name);  // the result goes after its usual time
      QCOMPARE(update->text(), u("更新数据"));
      QVERIFY(update->isEnabled());
      QVERIFY(restore->isEnabled());
      QVERIFY2(text::readFile(p.file()) == before, c.name);
      QVERIFY2(!text::fileExists(p.backup()), c.name);
      QCOMPARE(p.grid->rowCount(), 2);
      finished.clear();
    }
    // Slow, through several windows, but never below the least rate (one
    // byte a window here, so that a busy machine cannot make it fail): the
    // download is taken.
    QStringList longer = kTwo;
    for (int i = 1; i <= 38; ++i)
      longer << u("2015%1 20150109 33 05 41 12 27 08 08 狗 金").arg(i, 3, 10, QLatin1Char('0'));
    const std::string slow = recordFile(longer);
    site.serveTrickle(path, slow, 32, 20);
    p.page->setDownloadLimits(30000, 300, 1, 60000);
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(20000));
    QCOMPARE(p.shown(), u("更新开奖记录成功！^_^"));
    QCOMPARE(text::readFile(p.file()), slow);
    QCOMPARE(p.grid->rowCount(), 40);
  }

  // The site corrects a draw it served before: the file is stored, the grid
  // shows the corrected number, and the page does not call it up to date.
  void aCorrectedDrawIsShown() {
    Page p;
    testing::LoopbackServer site;
    p.useSite(site);
    p.writeRecords(kFive);
    p.open();
    QCOMPARE(p.grid->cellText(3, 4), u("10 20 30 40 41 42"));
    QStringList corrected = kFive;
    corrected[2] = u("2014120 20141014 10 20 30 40 41 43 25 龙 木");
    site.serve("/soft/kaijiangjilu.txt", recordFile(corrected));
    QSignalSpy finished(p.page, &ui::RecordsPage::recordsUpdateFinished);
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("更新开奖记录成功！^_^"));
    QCOMPARE(text::readFile(p.file()), recordFile(corrected));
    QCOMPARE(p.grid->cellText(3, 4), u("10 20 30 40 41 43"));
    QCOMPARE(p.grid->cellText(3, 3), u("10 20 30 40 41 43 "));
    QCOMPARE(p.grid->rowCount(), 5);
    // Fetched again unchanged: now it is up to date.
    p.page->updateDrawRecords();
    QVERIFY(finished.wait(10000));
    QCOMPARE(p.shown(), u("开奖记录是最新的！"));
  }

  // Stored font values out of range, unreadable or missing read as the
  // defaults (10 points, black); the size box keeps to 8..30.
  void storedFontValuesOutOfRangeReadAsDefaults() {
    struct Case {
      const char* size;
      const char* colour;
      int shownSize;
      int shownColour;
    };
    const Case cases[] = {{nullptr, nullptr, 10, 0}, {"99999", "-1", 10, 0},      {"0", "16777216", 10, 0},
                          {"7", "abc", 10, 0},       {"31", "", 10, 0},           {"8", "16777215", 8, 0xFFFFFF},
                          {"30", "255", 30, 255},    {" 12 ", "65280", 12, 65280}};
    for (const auto& c : cases) {
      Page p;
      auto& ini = p.context().settings;
      if (c.size) ini.write("开奖记录参数", "字体大小", c.size);
      if (c.colour) ini.write("开奖记录参数", "字体颜色", c.colour);
      p.writeRecords(kTwo);
      p.open();
      auto* size = p.control<ui::FontSizeBox>("G编辑框_字体大小");
      QCOMPARE(size->value(), c.shownSize);
      QCOMPARE(p.grid->fontSize(), c.shownSize);
      QCOMPARE(p.query->fontColour(), c.shownColour);
      size->stepBy(1);
      QCOMPARE(size->value(), c.shownSize == 30 ? 8 : c.shownSize + 1);
    }
    // Before the page is first filled the box already shows the default.
    Page fresh;
    QCOMPARE(fresh.control<ui::FontSizeBox>("G编辑框_字体大小")->value(), 10);
    QCOMPARE(fresh.control<ui::FontSizeBox>("G编辑框_字体大小")->minimum(), 8);
    QCOMPARE(fresh.control<ui::FontSizeBox>("G编辑框_字体大小")->maximum(), 30);
  }

  // 开奖记录显示详细项目 applies at once to both grids: rows shown without
  // their detail cells get exactly the cells a detailed load or query gives
  // them, and 恢复默认设置 leaves no empty detail columns behind.
  void detailColumnsFollowTheBoxAtOnce() {
    const QStringList draws = kFive;
    auto loadAndQuery = [&draws](Page& p) {
      p.writeRecords(draws);
      p.open();
      p.control<QLineEdit>("G编辑框_数据")->setText(u("2014"));
      p.page->runRecordQuery();
    };
    Page detailed(true);  // what the grids hold when the option was on from the start
    detailed.setDetail(true);
    loadAndQuery(detailed);

    Page p(true);
    p.setDetail(false);
    loadAndQuery(p);
    QCOMPARE(p.grid->columnCount(), 8);
    QCOMPARE(p.query->rowCount(), 5);
    auto* box = p.control<QCheckBox>("F选择框_开奖记录显示详细项目");
    box->click();
    for (auto [grid, expected] : {std::pair{p.grid, detailed.grid}, std::pair{p.query, detailed.query}}) {
      QCOMPARE(grid->columnCount(), 19);
      QCOMPARE(grid->rowCount(), expected->rowCount());
      for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < 19; ++c) {
          QCOMPARE(grid->cellText(r + 1, c), expected->cellText(r + 1, c));
          QCOMPARE(grid->data(grid->index(r, c), Qt::BackgroundRole),
                   expected->data(expected->index(r, c), Qt::BackgroundRole));
        }
    }
    QCOMPARE(p.grid->cellText(1, 14), u("红"));
    QCOMPARE(p.page->recordsGrid()->columnWidth(3), 160);
    box->click();
    QCOMPARE(p.grid->columnCount(), 8);
    QCOMPARE(p.query->columnCount(), 8);

    // Started with the option on, then restored to the defaults (off): a new
    // query shows no detail columns, empty or not.
    detailed.control<QPushButton>("F按钮_恢复默认设置")->click();
    QVERIFY(!detailed.control<QCheckBox>("F选择框_开奖记录显示详细项目")->isChecked());
    detailed.page->runRecordQuery();
    QCOMPARE(detailed.query->columnCount(), 8);
    QCOMPARE(detailed.grid->columnCount(), 8);
  }

  void queryListsMatchesAndFollowingDraws() {
    Page p;
    p.setDetail(true);
    p.writeRecords({u("2014118 20141009 33 05 41 12 27 08 08 狗 金"), u("2014119 20141011 01 02 03 04 05 06 26 马 火"),
                    u("2014121 20141016 06 21 31 41 42 43 08 蛇 土"),
                    u("2014122 20141018 12 22 32 42 43 44 01 马 水")});
    p.open();
    auto* text = p.control<QLineEdit>("G编辑框_数据");
    auto* next = p.control<QCheckBox>("G选择框_同时显示下一期开奖记录");
    auto* feed = p.control<QCheckBox>("G选择框_加入统计");
    QCOMPARE(text->text(), u("0118"));
    QVERIFY(!feed->isEnabled());

    // The check-box rule: the feed follows the next-draw option.
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(feed->isEnabled());
    QTest::mouseClick(feed, Qt::LeftButton);
    QVERIFY(feed->isChecked());
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(!feed->isChecked() && !feed->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(feed, Qt::LeftButton);

    text->setText(u("08"));
    QTest::mouseClick(p.control<QPushButton>("G按钮_查询"), Qt::LeftButton);
    QCOMPARE(p.shown(), u("查询数据成功！^_^"));
    QCOMPARE(p.query->rowCount(), 4);  // 118 and the 119 after it, 121 and the 122 after it
    QCOMPARE(p.query->cellText(1, 1), u("2014118"));
    QCOMPARE(p.query->cellText(2, 1), u("2014119"));
    QCOMPARE(p.query->cellText(3, 1), u("2014121"));
    QCOMPARE(p.query->cellText(4, 1), u("2014122"));
    QCOMPARE(p.query->cellText(2, 0), u("2"));
    QCOMPARE(p.query->cellText(1, 14), u("红"));
    QCOMPARE(p.query->data(p.query->index(0, 14), Qt::BackgroundRole).value<QColor>(), QColor(0, 224, 128));
    QCOMPARE(p.query->data(p.query->index(1, 14), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    QVERIFY(p.root()->findChild<QWidget*>(u("G高级表格_查询"))->isVisible() || !p.root()->isVisible());
    QVERIFY(p.page->children().indexOf(p.page->queryGrid()) > p.page->children().indexOf(p.page->recordsGrid()));
    QVERIFY(text->isEnabled() && next->isEnabled() && feed->isEnabled());
    QVERIFY(next->isChecked() && feed->isChecked());
    // The feed empties the input first, then gets one line per following draw, then counts.
    QCOMPARE(p.statistics.calls,
             (QStringList{u("clear"), u("26 双 大 合双 合大 大尾 "), u("01 单 小 合单 合小 小尾 "), u("count")}));

    // Enter in the query box runs a query too; a year unticks both options.
    text->setText(u("2014"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(p.query->rowCount(), 4);
    QVERIFY(!next->isChecked() && !feed->isChecked());
    QCOMPARE(p.query->data(p.query->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));

    // Cancel brings the records grid back in front; the query keeps its rows.
    QTest::mouseClick(p.control<QPushButton>("G按钮_取消查询"), Qt::LeftButton);
    QVERIFY(p.page->children().indexOf(p.page->recordsGrid()) > p.page->children().indexOf(p.page->queryGrid()));
    QCOMPARE(p.query->rowCount(), 4);

    // Anything else lists nothing and still succeeds.
    text->setText(u("p706"));
    p.page->runRecordQuery();
    QCOMPARE(p.query->rowCount(), 0);
    QCOMPARE(p.shown(), u("查询数据成功！^_^"));
  }
};

QTEST_MAIN(RecordsPageTest)
#include "records_page_test.moc"
