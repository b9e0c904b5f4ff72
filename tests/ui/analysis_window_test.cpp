// The analysis window: opened from the records page, range shared by every
// tab, size and tab kept in Corvanta.ini, copy and saves of every tab, and the
// new history after a restore of the record file.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "analysis/AnalysisTables.h"
#include "analysis/Backtest.h"
#include "board/KillFilters.h"
#include "helpers/FakePlatform.h"
#include "model/NumberModel.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/analysis/AnalysisModels.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/board/BoardPage.h"
#include "ui/records/RecordsPage.h"
#include "ui/settings/SettingsPage.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// `count` draws whose special numbers run 01, 02, ... 49, 01, ...; the
// regular numbers are 01..06, or 44..49 when the special number is one of those.
std::string recordFile(int count, int firstYear = 2014) {
  std::string plain;
  for (int i = 0; i < count; ++i) {
    char line[64];
    const int special = i % 49 + 1;
    std::snprintf(line, sizeof line, "%04d%03d 2014%02d%02d %s %02d ", firstYear, i + 1, i % 12 + 1, i % 28 + 1,
                  special <= 6 ? "44 45 46 47 48 49" : "01 02 03 04 05 06", special);
    plain += line + text::gbk("狗 金") + "\r\n";
  }
  return records::rc4(records::defaultPassPhrase(), plain);
}

// `count` draws, 150 a year from 2000 on, for histories longer than a year;
// numbers as in recordFile.
std::string longRecordFile(int count) {
  std::string plain;
  plain.reserve(static_cast<std::size_t>(count) * 48);
  for (int i = 0; i < count; ++i) {
    char line[64];
    const int special = i % 49 + 1;
    std::snprintf(line, sizeof line, "%04d%03d 2014%02d%02d %s %02d ", 2000 + i / 150, i % 150 + 1, i % 12 + 1,
                  i % 28 + 1, special <= 6 ? "44 45 46 47 48 49" : "01 02 03 04 05 06", special);
    plain += line + text::gbk("狗 金") + "\r\n";
  }
  return records::rc4(records::defaultPassPhrase(), plain);
}

struct World {
  testing::FakeWorld world;
  std::unique_ptr<ui::MainWindow> window = world.makeWindow();
  ui::RecordsPage* page = window->recordsPage();

  explicit World(int draws = 120) {
    if (draws > 0) {
      const std::string file = draws > 999 ? longRecordFile(draws) : recordFile(draws);
      if (!text::writeFileAtomically(world.dir / records::kRecordFileName, file)) qFatal("no fixture");
    }
    window->selectPage(6);
  }
  ui::AnalysisWindow* open() {
    find<QPushButton>(window.get(), u("G按钮_走势分析"))->click();
    auto* w = page->analysisWindow();
    if (!w || !w->isVisible()) qFatal("the analysis window did not open");
    return w;
  }
  template <typename T>
  T* control(const char* name) const {
    return find<T>(page->analysisWindow(), u(name));
  }
};

}  // namespace

class AnalysisWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void buttonOnTheRecordsPageOverlapsNothing() {
    World w;
    auto* button = find<QPushButton>(w.window.get(), u("G按钮_走势分析"));
    QCOMPARE(button->text(), u("走势分析"));
    auto* box = qobject_cast<QWidget*>(button->parent());
    QVERIFY(box->rect().contains(button->geometry()));
    for (auto* sibling : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (sibling != button)
        QVERIFY2(!sibling->geometry().intersects(button->geometry()), qPrintable(sibling->objectName()));
  }

  void opensNonModalWithTheDefaultSizeAndRange() {
    World w;
    auto* a = w.open();
    QCOMPARE(a->windowTitle(), u("走势分析"));
    QVERIFY(a->isWindow());
    QCOMPARE(a->windowModality(), Qt::NonModal);
    QCOMPARE(a->size(), QSize(1000, 700));
    QCOMPARE(w.control<QTabWidget>("走势分析_页")->count(), 8);
    QCOMPARE(a->analysis().drawCount(), 100u);  // the last 100 draws by default
    QCOMPARE(w.control<QLabel>("走势分析_范围说明")->text(), u("最近100期（2014021期至2014120期），特码"));
    // Clicking the button again brings back the same window.
    find<QPushButton>(w.window.get(), u("G按钮_走势分析"))->click();
    QCOMPARE(w.page->findChildren<ui::AnalysisWindow*>().size(), 1);
  }

  void rangeAndScopeApplyToEveryTab() {
    World w;
    auto* a = w.open();
    w.control<QComboBox>("走势分析_期数")->setCurrentIndex(0);  // the last 10 draws
    QCOMPARE(a->analysis().drawCount(), 10u);
    QCOMPARE(w.control<QTableView>("走势分析_走势表")->model()->rowCount(), 10);
    QCOMPARE(w.control<QTableView>("走势分析_遗漏表")->model()->rowCount(), 49);
    // Draws 111..120 had the special numbers 13..22 (the 120th draw is 22).
    QCOMPARE(a->analysis().numbers[22].currentGap, 0);
    QCOMPARE(a->analysis().numbers[13].currentGap, 9);
    auto* trend = w.control<QTableView>("走势分析_走势表")->model();
    QCOMPARE(trend->data(trend->index(9, 0)).toString(), u("2014120"));
    QCOMPARE(trend->data(trend->index(9, 2 + 21)).toString(), u("22"));

    w.control<QComboBox>("走势分析_号码")->setCurrentIndex(1);  // all seven
    QCOMPARE(a->analysis().scope, analysis::Scope::AllSeven);
    QCOMPARE(a->analysis().numbers[1].count, 10);
    QVERIFY(w.control<QLabel>("走势分析_范围说明")->text().endsWith(u("全部七码")));
    QVERIFY(w.control<QLabel>("走势分析_热号")->text().startsWith(u("最热的十个号码：01（10次，期望")));

    w.control<QComboBox>("走势分析_期数")->setCurrentIndex(5);  // all
    QCOMPARE(a->analysis().drawCount(), 120u);
    QCOMPARE(w.control<QTableView>("走势分析_走势表")->model()->rowCount(), 120);
    // The newest draw is at the bottom of the trend grid and in view when its tab is opened.
    w.control<QTabWidget>("走势分析_页")->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto* down = w.control<QTableView>("走势分析_走势表")->verticalScrollBar();
    QVERIFY(down->maximum() > 0);
    QCOMPARE(down->value(), down->maximum());
    auto* tests = w.control<QTableView>("走势分析_检验表")->model();
    QCOMPARE(tests->rowCount(), 9);  // eight tests and the overall verdict
    QVERIFY(w.control<QLabel>("走势分析_综合结论")->text().contains(u("综合结论")));
    QVERIFY(w.control<QLabel>("走势分析_检验结论")->text().contains(u("不会改变下一期")));
  }

  void gapTableSortsByNumber() {
    World w;
    w.open();
    auto* view = w.control<QTableView>("走势分析_遗漏表");
    view->sortByColumn(2, Qt::DescendingOrder);  // current gap, longest first
    auto* m = view->model();
    QVERIFY(m->data(m->index(0, 2)).toString().toInt() >= m->data(m->index(1, 2)).toString().toInt());
    // 100 draws of 01..49 in turn: the largest current gap is 48 (as text "48" sorts below "9").
    QCOMPARE(m->data(m->index(0, 2)).toString(), u("48"));
  }

  void remembersSizeAndTab() {
    testing::FakeWorld world;
    {
      auto window = world.makeWindow();
      window->selectPage(6);
      window->recordsPage()->openAnalysisWindow();
      auto* a = window->recordsPage()->analysisWindow();
      a->resize(900, 640);
      find<QTabWidget>(a, u("走势分析_页"))->setCurrentIndex(4);
      a->close();
      QCOMPARE(window->context().settings.read("走势分析窗口", "宽度"), std::string("900"));
      QCOMPARE(window->context().settings.read("走势分析窗口", "页"), std::string("4"));
    }
    auto window = world.makeWindow();
    window->selectPage(6);
    window->recordsPage()->openAnalysisWindow();
    auto* a = window->recordsPage()->analysisWindow();
    QCOMPARE(a->size(), QSize(900, 640));
    QCOMPARE(find<QTabWidget>(a, u("走势分析_页"))->currentIndex(), 4);
    // Without records the window says so instead of showing empty tables.
    QVERIFY(find<QLabel>(a, u("走势分析_范围说明"))->text().startsWith(u("没有开奖记录")));
  }

  void followsTheRecordFileAfterARestore() {
    World w(120);
    auto* a = w.open();
    QCOMPARE(a->parsedDraws(), 120u);
    QVERIFY(text::writeFileAtomically(w.world.dir / records::kBackupFileName, recordFile(30, 2015)));
    w.page->restoreDrawRecords();
    QCOMPARE(a->parsedDraws(), 30u);
    QCOMPARE(a->analysis().drawCount(), 30u);
    QVERIFY(w.control<QLabel>("走势分析_范围说明")->text().startsWith(u("全部30期（2015001期")));
    // A hidden window catches up when it is shown again.
    a->close();
    QVERIFY(text::writeFileAtomically(w.world.dir / records::kBackupFileName, recordFile(60)));
    w.page->restoreDrawRecords();
    w.page->openAnalysisWindow();
    QCOMPARE(a->analysis().drawCount(), 60u);
  }

  void copiesAndSavesEveryTab() {
    World w;
    auto* a = w.open();
    const auto& analysis = a->analysis();
    for (int tab = 0; tab < 6; ++tab) {
      const auto table = analysis::buildTable(analysis, a->tableOfTab(tab));
      a->copyTable(tab);
      QCOMPARE(w.world.clipboard.value.toStdString(),
               text::utf8(text::replaceAll(analysis::tabText(table), "\r\n", "\n")));

      const QString csv = QString::fromStdString((w.world.dir / ("t" + std::to_string(tab) + ".csv")).string());
      a->askSavePath = [&](const QString& suggested, const QString&) {
        // The suggested name says which range and numbers the file covers.
        if (!suggested.endsWith(u("_最近100期_2014021-2014120_特码.csv"))) return QString();
        return csv;
      };
      find<QPushButton>(a, u("走势分析_保存CSV_") + w.control<QTabWidget>("走势分析_页")->tabText(tab))->click();
      const auto bytes = text::readFile(csv.toStdString());
      QVERIFY(bytes.has_value());
      // A title line names the table, its range and its numbers, then the table itself.
      const std::string title = text::gbk(w.control<QTabWidget>("走势分析_页")->tabText(tab).toStdString() + "：") +
                                analysis::rangeTitle(analysis, 100, 120);
      QCOMPARE(*bytes, analysis::csvText(table, title));
      QVERIFY(bytes->rfind("\xEF\xBB\xBF" + text::utf8(title) + "\r\n", 0) == 0);
    }
    // Every chart (and the trend grid) as PNG, also from tabs not shown.
    const char* charts[] = {"冷热", "遗漏", "走势图", "属性分布"};
    for (int tab = 0; tab < 4; ++tab) {
      const QString png = QString::fromStdString((w.world.dir / ("c" + std::to_string(tab) + ".png")).string());
      a->askSavePath = [&](const QString&, const QString&) { return png; };
      find<QPushButton>(a, u("走势分析_保存图片_") + u(charts[tab]))->click();
      QImage image(png);
      QVERIFY2(!image.isNull() && image.width() > 200 && image.height() > 150, charts[tab]);
      if (tab == 2) {
        // The trend picture holds the whole grid: every column and all 100 rows, no scroll bar.
        auto* grid = w.control<QTableView>("走势分析_走势表");
        int width = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c) width += grid->columnWidth(c);
        QVERIFY2(image.width() >= width, qPrintable(QString::number(image.width())));
        QVERIFY(image.height() >= 100 * grid->verticalHeader()->defaultSectionSize());
      }
    }
    QVERIFY(!a->findChild<QPushButton*>(u("走势分析_保存图片_检验")));
    // A place that cannot be written is reported, and nothing is left behind.
    QVERIFY(!a->saveTableCsv(1, QString::fromStdString((w.world.dir / "no-such-folder" / "x.csv").string())));
    QVERIFY(w.control<QLabel>("走势分析_提示")->text().startsWith(u("保存失败")));
    // Cancelling the file choice writes nothing.
    auto files = [&] { return std::distance(std::filesystem::directory_iterator(w.world.dir.path()), {}); };
    const auto before = files();
    a->askSavePath = [](const QString&, const QString&) { return QString(); };
    find<QPushButton>(a, u("走势分析_保存CSV_遗漏"))->click();
    find<QPushButton>(a, u("走势分析_保存图片_遗漏"))->click();
    QCOMPARE(files(), before);
  }

  void opensInFrontOfAnAlwaysOnTopMainWindowAndTakesClicks() {
    World w;
    w.window->setAlwaysOnTop(true);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    auto* a = w.open();
    QVERIFY(QTest::qWaitForWindowExposed(a));
    // It belongs to the main window and shares its stays-on-top state, so the
    // main window cannot cover it; it opens over the main window, not in a corner.
    QVERIFY(a->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(a->windowHandle()->transientParent(), w.window->windowHandle());
    QVERIFY(w.window->frameGeometry().contains(a->frameGeometry().center()));
    QCOMPARE(QApplication::topLevelAt(a->geometry().center()), static_cast<QWidget*>(a));
    // It takes clicks: a click on a tab opens that tab.
    auto* tabs = w.control<QTabWidget>("走势分析_页");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(4).center());
    QCOMPARE(tabs->currentIndex(), 4);
    // Opened again after 窗口置顶 was switched off, it follows the main window.
    a->close();
    w.window->setAlwaysOnTop(false);
    w.open();
    QVERIFY(!a->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }

  void keepsItsSizeAndTabWhenTheMainWindowClosesFirst() {
    testing::FakeWorld world;
    {
      auto window = world.makeWindow();
      window->show();
      window->selectPage(6);
      window->recordsPage()->openAnalysisWindow();
      auto* a = window->recordsPage()->analysisWindow();
      a->resize(880, 620);
      find<QTabWidget>(a, u("走势分析_页"))->setCurrentIndex(3);
      QVERIFY(window->close());
      QCOMPARE(window->context().settings.read("走势分析窗口", "宽度"), std::string("880"));
      QCOMPARE(window->context().settings.read("走势分析窗口", "高度"), std::string("620"));
      QCOMPARE(window->context().settings.read("走势分析窗口", "页"), std::string("3"));
    }
    auto window = world.makeWindow();
    window->selectPage(6);
    window->recordsPage()->openAnalysisWindow();
    QCOMPARE(window->recordsPage()->analysisWindow()->size(), QSize(880, 620));
  }

  // A long trend grid is copied and saved by a worker: the call returns
  // before the clipboard or file changes, and the text that arrives is the
  // table's plain tab / CSV form, cell by cell.
  void longTrendGridIsCopiedAndSavedWithoutBlocking() {
    constexpr int kDraws = 1500;
    World w(kDraws);
    auto* a = w.open();
    w.control<QComboBox>("走势分析_期数")->setCurrentIndex(5);  // all
    QCOMPARE(a->analysis().drawCount(), std::size_t(kDraws));
    QVERIFY(a->analysis().drawCount() > ui::AnalysisWindow::kWorkerRows);
    const auto table = analysis::buildTable(a->analysis(), analysis::TableId::Trend);
    QCOMPARE(table.rows.size(), std::size_t(kDraws));

    w.world.clipboard.value = u("before");
    QSignalSpy copied(a, &ui::AnalysisWindow::tableTextDone);
    find<QPushButton>(a, u("走势分析_复制表格_走势图"))->click();
    // Nothing has landed yet: the text is built while the window keeps running.
    QCOMPARE(w.world.clipboard.value, u("before"));
    QVERIFY(a->preparingTable());
    QVERIFY(w.control<QLabel>("走势分析_提示")->text().startsWith(u("正在准备")));
    QVERIFY(copied.wait(20000));
    QCOMPARE(w.world.clipboard.value.toStdString(),
             text::utf8(text::replaceAll(analysis::tabText(table), "\r\n", "\n")));
    QCOMPARE(w.control<QLabel>("走势分析_提示")->text(), u("已复制走势图的表格。"));

    const QString csv = QString::fromStdString((w.world.dir / "trend.csv").string());
    a->askSavePath = [&](const QString&, const QString&) { return csv; };
    QSignalSpy saved(a, &ui::AnalysisWindow::tableTextDone);
    find<QPushButton>(a, u("走势分析_保存CSV_走势图"))->click();
    QVERIFY(!QFile::exists(csv));
    QVERIFY(saved.wait(20000));
    QCOMPARE(saved.first().first().toBool(), true);
    const auto bytes = text::readFile(csv.toStdString());
    QVERIFY(bytes.has_value());
    const std::string title = text::gbk("走势图：") + analysis::rangeTitle(a->analysis(), 0, kDraws);
    QCOMPARE(*bytes, analysis::csvText(table, title));

    // A place that cannot be written is reported when the worker is done; nothing is left behind.
    QSignalSpy failed(a, &ui::AnalysisWindow::tableTextDone);
    QVERIFY(a->saveTableCsv(2, QString::fromStdString((w.world.dir / "no-such-folder" / "x.csv").string())));
    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.first().first().toBool(), false);
    QVERIFY(w.control<QLabel>("走势分析_提示")->text().startsWith(u("保存失败")));
    QVERIFY(!std::filesystem::exists(w.world.dir / "no-such-folder"));
  }

  // A range longer than the window analyses in place is analysed by a
  // worker: the window keeps the range it had and says so until the new one
  // is ready, and only the latest choice is shown.
  void longRangeIsAnalysedOffTheWindowsThread() {
    constexpr int kDraws = int(ui::AnalysisWindow::kWorkerDraws) + 150;
    World w(kDraws);
    auto* a = w.open();
    QCOMPARE(a->analysis().drawCount(), 100u);
    auto* range = w.control<QComboBox>("走势分析_期数");
    QSignalSpy shown(a, &ui::AnalysisWindow::analysisShown);
    range->setCurrentIndex(5);  // all
    QVERIFY(a->analysing());
    QCOMPARE(a->analysis().drawCount(), 100u);
    QVERIFY(w.control<QLabel>("走势分析_提示")->text().startsWith(u("正在分析%1期").arg(kDraws)));
    QVERIFY(shown.wait(20000));
    QCOMPARE(a->analysis().drawCount(), std::size_t(kDraws));
    QCOMPARE(w.control<QTableView>("走势分析_走势表")->model()->rowCount(), kDraws);
    QVERIFY(w.control<QLabel>("走势分析_范围说明")->text().startsWith(u("全部%1期").arg(kDraws)));
    QVERIFY(w.control<QLabel>("走势分析_提示")->isHidden());
    // The same analysis as made in place.
    const auto direct = analysis::analyse(analysis::parseDraws(w.page->store()), analysis::Scope::Special);
    QCOMPARE(analysis::tabText(analysis::buildTable(a->analysis(), analysis::TableId::Gaps)),
             analysis::tabText(analysis::buildTable(direct, analysis::TableId::Gaps)));

    // 全部 with all seven, then at once back to the last 10: the long
    // analysis that finishes later does not replace the short one.
    shown.clear();
    w.control<QComboBox>("走势分析_号码")->setCurrentIndex(1);
    QVERIFY(a->analysing());
    range->setCurrentIndex(0);
    QCOMPARE(a->analysis().drawCount(), 10u);
    QTRY_VERIFY_WITH_TIMEOUT(!a->analysing(), 20000);
    QCoreApplication::processEvents();
    QCOMPARE(a->analysis().drawCount(), 10u);
    QCOMPARE(a->analysis().scope, analysis::Scope::AllSeven);
    QVERIFY(w.control<QLabel>("走势分析_范围说明")->text().startsWith(u("最近10期")));
  }

  void staysReadableAtItsSmallestSize() {
    World w;
    auto* a = w.open();
    a->resize(400, 300);  // the window does not go below its minimum
    QVERIFY(a->width() >= 820 && a->height() >= 600);
    a->resize(820, 610);
    auto* tabs = w.control<QTabWidget>("走势分析_页");
    // 遗漏 shows all five columns, 平均遗漏 included.
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    auto* gaps = w.control<QTableView>("走势分析_遗漏表");
    QVERIFY2(gaps->columnViewportPosition(4) + gaps->columnWidth(4) <= gaps->viewport()->width() + 1,
             qPrintable(QString::number(gaps->viewport()->width())));
    // 属性分布 keeps room for its chart.
    tabs->setCurrentIndex(3);
    QCoreApplication::processEvents();
    QVERIFY(w.control<QChartView>("走势分析_分布图")->width() >= 400);
    QVERIFY(w.control<QChartView>("走势分析_分布图")->height() >= 220);
    // A message does not move the buttons.
    auto* copy = find<QPushButton>(a, u("走势分析_复制表格_属性分布"));
    const QPoint before = copy->mapTo(a, QPoint(0, 0));
    copy->click();
    QCoreApplication::processEvents();
    QVERIFY(w.control<QLabel>("走势分析_提示")->isVisible());
    QCOMPARE(copy->mapTo(a, QPoint(0, 0)), before);
  }

  void emptyHistoryHasWholeNumberAxisLabels() {
    World w(0);
    w.open();
    auto* chart = w.control<QChartView>("走势分析_冷热图")->chart();
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(y);
    // From 0 to 1 with a tick at each: labels 0 and 1, not 0, 0, 0, 1.
    QCOMPARE(y->max(), 1.0);
    QCOMPARE(y->tickCount(), 2);
  }

  void selectedTestRowKeepsItsVerdictTint() {
    World w;
    w.open();
    auto* tabs = w.control<QTabWidget>("走势分析_页");
    tabs->setCurrentIndex(4);
    QCoreApplication::processEvents();
    auto* view = w.control<QTableView>("走势分析_检验表");
    QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 0);
    const QModelIndex verdict = view->model()->index(0, 4);
    const QColor tint = view->model()->data(verdict, Qt::BackgroundRole).value<QColor>();
    QVERIFY(tint.isValid());
    const QRect cell = view->visualRect(verdict);
    const QImage picture = view->viewport()->grab().toImage();
    QCOMPARE(picture.pixelColor(cell.left() + 4, cell.center().y()).rgb(), tint.rgb());
    // The rest of the row is not filled with the selection colour either.
    const QRect subject = view->visualRect(view->model()->index(0, 0));
    QVERIFY(picture.pixelColor(subject.left() + 4, subject.center().y()).rgb() !=
            view->palette().color(QPalette::Highlight).rgb());
  }

  // 杀码回测 shows the board as it stands: ticked before the window opens,
  // changed while it is open, and reset.
  void backtestFollowsTheBoard() {
    World w;
    auto* board = w.window->boardPage();
    auto box = [&](const char* name) { return find<QCheckBox>(w.window.get(), u(name)); };
    box("A选择框_红波")->click();
    QCoreApplication::processEvents();
    auto* a = w.open();
    auto filterIndex = [](const char* name) {
      const auto* f = board::findKillFilter(text::gbk(name));
      return static_cast<std::size_t>(f - board::killFilters().data());
    };
    const analysis::NumberSet red = analysis::killedByFilter(filterIndex("A选择框_红波"));
    QCOMPARE(a->backtest().board.live, analysis::kAllNumbers & ~red);
    QVERIFY(a->backtest().filters[filterIndex("A选择框_红波")].ticked);
    QCOMPARE(a->backtest().draws, 100u);

    // With the tab shown, a ball click and a second filter are on screen
    // within a turn of the event loop.
    w.control<QTabWidget>("走势分析_页")->setCurrentIndex(ui::AnalysisWindow::kBacktestTab);
    board->ball(3)->click();
    box("A选择框_尾5")->click();
    QCoreApplication::processEvents();
    const analysis::NumberSet live = analysis::kAllNumbers & ~red & ~(analysis::NumberSet{1} << 3) &
                                     ~analysis::killedByFilter(filterIndex("A选择框_尾5"));
    QVERIFY(w.control<QLabel>("杀码回测_当前挑码")->text().contains(u("留下%1个号码").arg(analysis::setSize(live))));
    const analysis::Backtest& b = a->backtest();
    QCOMPARE(b.board.live, live);
    // The board's figures are the core's over the range shown.
    const auto expected = analysis::backtestBoard(a->analysis().draws, live);
    QCOMPARE(b.board.test.observed, expected.test.observed);
    QCOMPARE(b.board.test.expected, expected.test.expected);
    QCOMPARE(w.control<QLabel>("杀码回测_挑码结论")->text().toStdString(), text::utf8(analysis::boardSentence(b)));
    // The table marks both ticked filters, and the chart runs over every draw of the range.
    auto* view = w.control<QTableView>("杀码回测_过滤表");
    QCOMPARE(view->model()->rowCount(), 120);
    int marked = 0;
    for (int r = 0; r < 120; ++r) marked += view->model()->index(r, 0).data().toString() == u("√");
    QCOMPARE(marked, 2);
    auto* chart = w.control<QChartView>("杀码回测_走势图")->chart();
    // The chart: the running difference between catches and the fair expectation, inside the 95% band.
    auto* band = qobject_cast<QAreaSeries*>(chart->series().at(0));
    auto* difference = qobject_cast<QLineSeries*>(chart->series().at(1));
    QVERIFY(band && difference);
    QCOMPARE(difference->count(), 101);
    QCOMPARE(difference->at(100).y(), b.board.runningHits.back() - b.board.runningExpected.back());
    QCOMPARE(band->upperSeries()->at(100).y(), analysis::fairBand(b.board, 99));
    QCOMPARE(band->lowerSeries()->at(100).y(), -analysis::fairBand(b.board, 99));
    QVERIFY(band->upperSeries()->at(100).y() > 0);

    // Sorting by p-value puts the smallest first.
    view->sortByColumn(7, Qt::AscendingOrder);
    const double first = view->model()->index(0, 7).data(ui::TextTableModel::SortRole).toDouble();
    const double last = view->model()->index(119, 7).data(ui::TextTableModel::SortRole).toDouble();
    QVERIFY(first <= last);

    // A shorter range recounts the filters; 复位 brings every number back and clears the marks.
    w.control<QComboBox>("走势分析_期数")->setCurrentIndex(0);
    QCOMPARE(a->backtest().draws, 10u);
    QCOMPARE(a->backtest().board.runningHits.size(), 10u);
    board->resetButton()->click();
    QCoreApplication::processEvents();
    QCOMPARE(a->backtest().board.live, analysis::kAllNumbers);
    for (const auto& f : a->backtest().filters) QVERIFY(!f.ticked);
  }

  void backtestFollowsTheNumberTableInUse() {
    // 号码表年份 switched from 2018 to the current lunar year (2025, a 蛇 year, by the
    // fake clock) while the tab is shown: the zodiac and element filters kill
    // by the 2025 table at once, the note names it, and 2018 brings them back.
    World w;
    w.world.clock.set({2025, 6, 1, 9, 0, 0});
    auto* a = w.open();
    w.control<QTabWidget>("走势分析_页")->setCurrentIndex(ui::AnalysisWindow::kBacktestTab);
    const auto* pets = board::findKillFilter(text::gbk("A选择框_家畜"));
    const auto index = static_cast<std::size_t>(pets - board::killFilters().data());
    QCOMPARE(a->backtest().filters[index].set, analysis::killedByFilter(index));
    // 2018 chosen first (the current lunar year is the default), then the current lunar year.
    find<QCheckBox>(w.window.get(), u("F选择框_号码表年份2018"))->click();
    QCoreApplication::processEvents();
    QCOMPARE(w.window->context().tableInUse.year(), 2018);
    find<QCheckBox>(w.window.get(), u("F选择框_号码表年份当前农历年"))->click();
    QCoreApplication::processEvents();
    QCOMPARE(w.window->context().tableInUse.year(), 2025);
    const analysis::NumberSet pets2025 = analysis::killedByFilter(index, model::numberTable(2025));
    QVERIFY(pets2025 != analysis::killedByFilter(index));
    QCOMPARE(a->backtest().filters[index].set, pets2025);
    QVERIFY(w.control<QLabel>("杀码回测_说明")->toolTip().contains(u("2025年（蛇年）号码表")));
    QVERIFY(w.control<QLabel>("杀码回测_说明")
                ->text()
                .contains(u("过滤项按2025年（蛇年）号码表和挑码面板现在杀的号码计算")));
    find<QCheckBox>(w.window.get(), u("F选择框_号码表年份2018"))->click();
    QCoreApplication::processEvents();
    QCOMPARE(a->backtest().filters[index].set, analysis::killedByFilter(index));
  }

  void backtestTableIsCopiedAndSaved() {
    World w;
    auto* a = w.open();
    const auto table = analysis::backtestFilterTable(a->backtest());
    a->copyTable(ui::AnalysisWindow::kBacktestTab);
    QCOMPARE(w.world.clipboard.value.toStdString(),
             text::utf8(text::replaceAll(analysis::tabText(table), "\r\n", "\n")));
    const QString csv = QString::fromStdString((w.world.dir / "backtest.csv").string());
    // With 全部七码 in the numbers box the offered name still says 特码, as the table counts it.
    w.control<QComboBox>("走势分析_号码")->setCurrentIndex(1);
    QString offered;
    a->askSavePath = [&](const QString& name, const QString&) {
      offered = name;
      return csv;
    };
    find<QPushButton>(a, u("走势分析_保存CSV_杀码回测"))->click();
    QCOMPARE(offered, u("走势分析_杀码回测_最近100期_2014021-2014120_特码_2018年（狗年）号码表.csv"));
    // The title says the range, that the special number is counted, whatever
    // the numbers box says, and the table; the board's row comes first, then
    // the filters as the view shows them.
    const std::string title = text::gbk("杀码回测：最近100期（2014021期至2014120期），特码　2018年（狗年）号码表");
    std::vector<std::size_t> inOrder(a->backtest().filters.size());
    for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = i;
    QCOMPARE(*text::readFile(csv.toStdString()), analysis::backtestCsvText(a->backtest(), inOrder, title));
    QVERIFY(text::readFile(csv.toStdString())
                ->find(analysis::csvText(analysis::backtestBoardTable(a->backtest())).substr(3)) != std::string::npos);
    // Sorted by 杀中期数, most first: the file follows the view.
    auto* view = w.control<QTableView>("杀码回测_过滤表");
    // The longest filter name is not cut in its column.
    QVERIFY(view->columnWidth(2) >= view->fontMetrics().horizontalAdvance(u("双笔画生肖")) + 8);
    view->sortByColumn(4, Qt::DescendingOrder);
    find<QPushButton>(a, u("走势分析_保存CSV_杀码回测"))->click();
    const std::string sorted = *text::readFile(csv.toStdString());
    const std::size_t filtersAt = sorted.find("\r\n\r\n");
    QVERIFY(filtersAt != std::string::npos);
    int previous = 1 << 30, rows = 0;
    std::size_t at = sorted.find("\r\n", filtersAt + 4) + 2;  // past the filter header
    while (at < sorted.size()) {
      const std::size_t end = sorted.find("\r\n", at);
      const QStringList cells = QString::fromStdString(sorted.substr(at, end - at)).split(QLatin1Char(','));
      QCOMPARE(cells.size(), 9);
      QVERIFY2(cells[4].toInt() <= previous, qPrintable(cells.join(QLatin1Char(','))));
      previous = cells[4].toInt();
      ++rows;
      at = end + 2;
    }
    QCOMPARE(rows, 120);
    const QString png = QString::fromStdString((w.world.dir / "backtest.png").string());
    a->askSavePath = [&](const QString&, const QString&) { return png; };
    find<QPushButton>(a, u("走势分析_保存图片_杀码回测"))->click();
    QVERIFY(!QImage(png).isNull());
  }
};

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
