// The analysis window: opened from the records page, range shared by every
// tab, size and tab kept in Corvanta.ini, copy and saves of every tab, and the
// new history after a restore of the record file.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QtCharts/QChartView>

#include "analysis/AnalysisTables.h"
#include "helpers/FakePlatform.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/records/RecordsPage.h"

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

struct World {
  testing::FakeWorld world;
  std::unique_ptr<ui::MainWindow> window = world.makeWindow();
  ui::RecordsPage* page = window->recordsPage();

  explicit World(int draws = 120) {
    if (draws > 0) {
      if (!text::writeFileAtomically(world.dir / records::kRecordFileName, recordFile(draws))) qFatal("no fixture");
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
  T* control(const char* name) const { return find<T>(page->analysisWindow(), u(name)); }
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
      if (sibling != button) QVERIFY2(!sibling->geometry().intersects(button->geometry()), qPrintable(sibling->objectName()));
  }

  void opensNonModalWithTheDefaultSizeAndRange() {
    World w;
    auto* a = w.open();
    QCOMPARE(a->windowTitle(), u("走势分析"));
    QVERIFY(a->isWindow());
    QCOMPARE(a->windowModality(), Qt::NonModal);
    QCOMPARE(a->size(), QSize(1000, 700));
    QCOMPARE(w.control<QTabWidget>("走势分析_页")->count(), 6);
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
    QVERIFY(w.control<QLabel>("走势分析_热号")->text().startsWith(u("最热的十个号码：01（10次）")));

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
    QCOMPARE(tests->rowCount(), 8);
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
      QCOMPARE(w.world.clipboard.value.toStdString(), text::utf8(text::replaceAll(analysis::tabText(table), "\r\n", "\n")));

      const QString csv = QString::fromStdString((w.world.dir / ("t" + std::to_string(tab) + ".csv")).string());
      a->askSavePath = [&](const QString& suggested, const QString&) {
        return suggested.endsWith(".csv") ? csv : QString();
      };
      find<QPushButton>(a, u("走势分析_保存CSV_") + w.control<QTabWidget>("走势分析_页")->tabText(tab))->click();
      const auto bytes = text::readFile(csv.toStdString());
      QVERIFY(bytes.has_value());
      QCOMPARE(*bytes, analysis::csvText(table));
      QVERIFY(bytes->rfind("\xEF\xBB\xBF", 0) == 0);
    }
    // Every chart (and the trend grid) as PNG, also from tabs not shown.
    const char* charts[] = {"冷热", "遗漏", "走势图", "属性分布"};
    for (int tab = 0; tab < 4; ++tab) {
      const QString png = QString::fromStdString((w.world.dir / ("c" + std::to_string(tab) + ".png")).string());
      a->askSavePath = [&](const QString&, const QString&) { return png; };
      find<QPushButton>(a, u("走势分析_保存图片_") + u(charts[tab]))->click();
      QImage image(png);
      QVERIFY2(!image.isNull() && image.width() > 200 && image.height() > 150, charts[tab]);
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

  // Pictures of every tab with the bundled history when CORVANTA_SCREENSHOTS names a folder.
  void screenshot() {
    const QByteArray dir = qgetenv("CORVANTA_SCREENSHOTS");
    if (dir.isEmpty()) QSKIP("CORVANTA_SCREENSHOTS not set");
    World w(0);
    const auto site = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
    QVERIFY(site && text::writeFileAtomically(w.world.dir / records::kRecordFileName, *site));
    w.window->show();
    w.window->recordsPage()->openRecordsPage();
    auto* a = w.open();
    const struct { const char* file; int range; int scope; } shots[] = {
        {"analysis-1-frequency.png", 3, 0}, {"analysis-2-gaps.png", 3, 0},  {"analysis-3-trend.png", 3, 0},
        {"analysis-4-distributions.png", 5, 0}, {"analysis-5-tests.png", 5, 0}, {"analysis-6-pairs.png", 5, 1}};
    auto* tabs = w.control<QTabWidget>("走势分析_页");
    for (int tab = 0; tab < 6; ++tab) {
      w.control<QComboBox>("走势分析_期数")->setCurrentIndex(shots[tab].range);
      w.control<QComboBox>("走势分析_号码")->setCurrentIndex(shots[tab].scope);
      tabs->setCurrentIndex(tab);
      QTest::qWait(50);
      a->grab().save(QString::fromUtf8(dir) + "/" + shots[tab].file);
      if (tab == 2) {  // the trend grid's class columns at its right end
        auto* across = w.control<QTableView>("走势分析_走势表")->horizontalScrollBar();
        across->setValue(across->maximum());
        QTest::qWait(50);
        a->grab().save(QString::fromUtf8(dir) + "/analysis-3-trend-classes.png");
      }
    }
  }
};

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
