// 预测回测: the prediction page's button opens the analysis window on the tab
// (reading the draw records when their page was never shown), the tab follows
// the window's range, and its tables and chart are copied and saved as the
// other tabs' are.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include "analysis/AnalysisTables.h"
#include "analysis/PredictionBacktest.h"
#include "helpers/FakePlatform.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/predict/PredictPage.h"
#include "ui/records/RecordsPage.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// `count` draws of 2014 whose special numbers run 01, 02, ... 49, 01, ...
std::string recordFile(int count) {
  std::string plain;
  for (int i = 0; i < count; ++i) {
    char line[64];
    const int special = i % 49 + 1;
    std::snprintf(line, sizeof line, "2014%03d 2014%02d%02d %s %02d ", i + 1, i % 12 + 1, i % 28 + 1,
                  special <= 6 ? "44 45 46 47 48 49" : "01 02 03 04 05 06", special);
    plain += line + text::gbk("狗 金") + "\r\n";
  }
  return records::rc4(records::defaultPassPhrase(), plain);
}

struct World {
  testing::FakeWorld world;
  std::unique_ptr<ui::MainWindow> window = world.makeWindow();

  explicit World(const std::string& recordBytes = recordFile(120)) {
    if (!recordBytes.empty() && !text::writeFileAtomically(world.dir / records::kRecordFileName, recordBytes))
      qFatal("no fixture");
    window->selectPage(3);  // the prediction page; the records page is never shown
  }
  ui::AnalysisWindow* open() {
    find<QPushButton>(window.get(), u("C按钮_预测回测"))->click();
    auto* w = window->recordsPage()->analysisWindow();
    if (!w || !w->isVisible()) qFatal("the analysis window did not open");
    return w;
  }
  template <typename T>
  T* control(const char* name) const {
    return find<T>(window->recordsPage()->analysisWindow(), u(name));
  }
};

// The same figures as the core gives for the range the window shows.
void compareWithCore(ui::AnalysisWindow* a) {
  const auto want = analysis::predictionBacktest(a->analysis().draws);
  const auto& got = a->predictionBacktest();
  QCOMPARE(got.rows.size(), want.rows.size());
  for (int k = 0; k < analysis::kPredictionParts; ++k) {
    QCOMPARE(got.parts[k].test.observed, want.parts[k].test.observed);
    QCOMPARE(got.parts[k].holmP, want.parts[k].holmP);
  }
}

}  // namespace

class PredictionBacktestTest : public QObject {
  Q_OBJECT

 private slots:
  void buttonFitsThePredictionPage() {
    World w(std::string{});
    auto* button = find<QPushButton>(w.window.get(), u("C按钮_预测回测"));
    QCOMPARE(button->text(), u("预测回测"));
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    auto* page = w.window->predictPage();
    QCOMPARE(button->parentWidget(), static_cast<QWidget*>(page));
    QVERIFY(QRect(QPoint(0, 0), page->size()).contains(button->geometry()));
    for (auto* sibling : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (sibling != button && sibling->objectName() != u("C标签_提示"))
        QVERIFY2(!sibling->geometry().intersects(button->geometry()), qPrintable(sibling->objectName()));
    // In the column of the page's other buttons.
    const QRect below = find<QPushButton>(w.window.get(), u("C按钮_分析预测"))->geometry();
    QCOMPARE(button->x(), below.x());
    QCOMPARE(button->width(), below.width());
  }

  void buttonOpensTheWindowOnTheTab() {
    World w;
    auto* a = w.open();
    auto* tabs = w.control<QTabWidget>("走势分析_页");
    QCOMPARE(tabs->currentIndex(), int(ui::AnalysisWindow::kPredictionBacktestTab));
    QCOMPARE(tabs->tabText(tabs->currentIndex()), u("预测回测"));
    // The records were read although their page was never shown; the window's range box applies (last 100).
    QCOMPARE(a->parsedDraws(), 120u);
    QCOMPARE(a->predictionBacktest().draws.size(), 100u);
    compareWithCore(a);
    QCOMPARE(w.control<QTableView>("预测回测_每期表")->model()->rowCount(), 100);
    QCOMPARE(w.control<QTableView>("预测回测_各项表")->model()->rowCount(), 6);
    const QString sentence = w.control<QLabel>("预测回测_结论")->text();
    QVERIFY2(sentence.contains(u("过去的记录不会改变下一期")), qPrintable(sentence));
    // The whole note, the zodiac table included, is the short note's tip.
    QVERIFY(w.control<QLabel>("预测回测_说明")->toolTip().contains(u("按那一期所在农历年的号码表换成号码")));

    // A second press brings back the same window, still on the tab.
    tabs->setCurrentIndex(0);
    find<QPushButton>(w.window.get(), u("C按钮_预测回测"))->click();
    QCOMPARE(w.window->recordsPage()->findChildren<ui::AnalysisWindow*>().size(), 1);
    QCOMPARE(tabs->currentIndex(), int(ui::AnalysisWindow::kPredictionBacktestTab));
  }

  void withoutRecordsTheTabSaysSo() {
    World w(std::string{});
    w.open();
    QVERIFY(w.control<QLabel>("走势分析_范围说明")->text().startsWith(u("没有开奖记录")));
    QCOMPARE(w.control<QLabel>("预测回测_结论")->text(), u("没有开奖记录，无法回测。"));
    QCOMPARE(w.control<QTableView>("预测回测_每期表")->model()->rowCount(), 0);
  }

  void followsTheRangeAtOnce() {
    World w;
    auto* a = w.open();
    auto* draws = w.control<QTableView>("预测回测_每期表");
    // No event has to run: the tab is redrawn with the range.
    w.control<QComboBox>("走势分析_期数")->setCurrentIndex(0);
    QCOMPARE(draws->model()->rowCount(), 10);
    compareWithCore(a);
    // The last row is the latest draw, in sight.
    const QModelIndex last = draws->model()->index(9, 0);
    QCOMPARE(last.data().toString(), u("2014120"));
    QCOMPARE(draws->model()->index(9, 2).data().toString(), u("22"));  // the 120th special number
    w.control<QComboBox>("走势分析_期数")->setCurrentIndex(5);         // 全部
    QCOMPARE(draws->model()->rowCount(), 120);
    compareWithCore(a);
    // The chart's band and difference cover the range.
    auto* chart = w.control<QChartView>("预测回测_走势图")->chart();
    bool band = false;
    for (auto* s : chart->series())
      if (auto* area = qobject_cast<QAreaSeries*>(s)) {
        band = true;
        QCOMPARE(area->upperSeries()->points().size(), 121);
        QCOMPARE(area->upperSeries()->points().last().y(), a->predictionBacktest().runningBand.back());
      }
    QVERIFY(band);
    // A range chosen on another tab is taken up when the tab is shown again.
    auto* tabs = w.control<QTabWidget>("走势分析_页");
    tabs->setCurrentIndex(1);
    w.control<QComboBox>("走势分析_期数")->setCurrentIndex(1);
    tabs->setCurrentIndex(ui::AnalysisWindow::kPredictionBacktestTab);
    QCOMPARE(draws->model()->rowCount(), 30);
  }

  void tablesAreCopiedAndSaved() {
    World w;
    auto* a = w.open();
    const auto& b = a->predictionBacktest();
    a->copyTable(ui::AnalysisWindow::kPredictionBacktestTab);
    const std::string copied = analysis::tabText(analysis::predictionPartTable(b)) + "\r\n" +
                               analysis::tabText(analysis::predictionDrawTable(b));
    QCOMPARE(w.world.clipboard.value.toStdString(), text::utf8(text::replaceAll(copied, "\r\n", "\n")));

    // With 全部七码 in the numbers box the name and title still say 特码: the tab counts the special number.
    w.control<QComboBox>("走势分析_号码")->setCurrentIndex(1);
    const QString csv = QString::fromStdString((w.world.dir / "prediction.csv").string());
    QString offered;
    a->askSavePath = [&](const QString& name, const QString&) {
      offered = name;
      return csv;
    };
    find<QPushButton>(a, u("走势分析_保存CSV_预测回测"))->click();
    QCOMPARE(offered, u("走势分析_预测回测_最近100期_2014021-2014120_特码.csv"));
    const std::string title = text::gbk("预测回测：最近100期（2014021期至2014120期），特码");
    QCOMPARE(*text::readFile(csv.toStdString()), analysis::predictionBacktestCsv(a->predictionBacktest(), title));

    const QString png = QString::fromStdString((w.world.dir / "prediction.png").string());
    a->askSavePath = [&](const QString&, const QString&) { return png; };
    find<QPushButton>(a, u("走势分析_保存图片_预测回测"))->click();
    const QImage image(png);
    QVERIFY(!image.isNull() && image.width() > 200 && image.height() > 150);
  }
};

QTEST_MAIN(PredictionBacktestTest)
#include "prediction_backtest_test.moc"
