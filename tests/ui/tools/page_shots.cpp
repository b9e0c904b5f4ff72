// corvanta-page-shots OUT_DIR
// Pictures of the records page and the analysis window over the bundled draw
// history, for docs/ (the user guide and the design pages): the window over the fake seams of the
// UI tests in a scratch program folder, with the real history file.
//   OUT_DIR/records.png, records-details.png, records-query.png
//   OUT_DIR/analysis-<tab>.png: every tab but 杀码回测, standard skin, 1000 x 700
//   OUT_DIR/analysis-3-trend-classes.png: the trend grid scrolled to its class columns
//   OUT_DIR/analysis-7-backtest-<table>.png: 杀码回测 with three kill filters
//     ticked, by the default table of December 2026 and by 2018's
//   OUT_DIR/analysis-7-backtest-export-<table>.png: its exported picture
//   OUT_DIR/analysis-<skin>-<width>-<tab>.png: the same in the four skins at 820 and 1000 wide
//   OUT_DIR/analysis-8-prediction.png, analysis-<skin>-<width>-8-prediction-<range>.png: 预测回测
//     of the last 100 draws and of all, and predict-page-<skin>.png: the prediction page with its button
// scripts/screenshots runs it under Xvfb.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "helpers/FakePlatform.h"
#include "records/DrawRecords.h"
#include "text/Files.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/records/RecordGridView.h"
#include "ui/records/RecordsPage.h"
#include "ui/settings/SettingsPage.h"

using namespace corvanta;
using testing::find;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kSkins[] = {"standard", "blue", "green", "silver"};

// A window over the fakes whose program folder holds the bundled history.
struct World {
  testing::FakeWorld world;
  std::unique_ptr<ui::MainWindow> window = world.makeWindow();

  explicit World(bool detailColumns = false) {
    if (detailColumns) {
      find<QCheckBox>(window.get(), u("F选择框_开奖记录显示详细项目"))->setChecked(true);
      window->recordsPage()->setDetailColumns(true);
    }
    const auto site = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
    if (!site || !text::writeFileAtomically(world.dir / records::kRecordFileName, *site))
      qFatal("cannot put the bundled history in the program folder");
    window->show();
    window->selectPage(6);
    window->recordsPage()->openRecordsPage();
    for (int waited = 0; window->recordsPage()->readingRecords(); waited += 20) {
      if (waited > 30000) qFatal("the draw records were not read");
      QTest::qWait(20);
    }
  }
  template <typename T>
  T* control(QWidget* root, const char* name) const {
    return find<T>(root, u(name));
  }
  void useSkin(int skin) {
    QCheckBox* box = window->settingsPage()->styleBox(skin);
    if (!box->isChecked()) box->click();
  }
  ui::AnalysisWindow* openAnalysis() {
    control<QPushButton>(window.get(), "G按钮_走势分析")->click();
    auto* a = window->recordsPage()->analysisWindow();
    if (!a || !a->isVisible()) qFatal("the analysis window did not open");
    return a;
  }
};

void save(QWidget* w, const QString& dir, const QString& name) {
  QTest::qWait(60);  // let the window repaint after the last change
  if (!w->grab().save(dir + QLatin1Char('/') + name)) qFatal("cannot save %s", qPrintable(name));
}

// A range of more than AnalysisWindow::kWorkerDraws is analysed by a worker:
// the picture waits for its result, however long a busy machine takes.
void waitForAnalysis(const ui::AnalysisWindow* a) {
  for (int waited = 0; a->analysing(); waited += 20) {
    if (waited > 60000) qFatal("the analysis did not finish");
    QTest::qWait(20);
  }
}

void selectTab(QTabWidget* tabs, const char* title) {
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == u(title)) {
      tabs->setCurrentIndex(i);
      return;
    }
  qFatal("no tab %s", title);
}

void recordsPictures(const QString& dir) {
  World w(true);
  save(w.window.get(), dir, "records.png");
  auto* across = w.window->recordsPage()->recordsGrid()->horizontalScrollBar();
  across->setValue(across->maximum());
  save(w.window.get(), dir, "records-details.png");
  w.control<QLineEdit>(w.window.get(), "G编辑框_数据")->setText(u("08"));
  QTest::mouseClick(w.control<QCheckBox>(w.window.get(), "G选择框_同时显示下一期开奖记录"), Qt::LeftButton);
  w.window->recordsPage()->runRecordQuery();
  save(w.window.get(), dir, "records-query.png");
}

// Every tab but 杀码回测 in the four skins at the smallest and the default size.
void analysisPictures(const QString& dir) {
  World w;
  auto* a = w.openAnalysis();
  struct Tab {
    const char* title;
    const char* file;
    int range, scope;  // the entries of 走势分析_期数 and 走势分析_号码
  };
  const Tab tabs[] = {{"冷热", "1-frequency", 3, 0},         {"遗漏", "2-gaps", 3, 0},  {"走势图", "3-trend", 3, 0},
                      {"属性分布", "4-distributions", 5, 0}, {"检验", "5-tests", 5, 0}, {"同出", "6-pairs", 5, 1}};
  auto* tabWidget = w.control<QTabWidget>(a, "走势分析_页");
  for (int skin = 0; skin < 4; ++skin) {
    w.useSkin(skin);
    for (const QSize size : {QSize(820, 600), QSize(1000, 700)}) {
      a->resize(size);
      for (const Tab& t : tabs) {
        w.control<QComboBox>(a, "走势分析_期数")->setCurrentIndex(t.range);
        w.control<QComboBox>(a, "走势分析_号码")->setCurrentIndex(t.scope);
        waitForAnalysis(a);
        selectTab(tabWidget, t.title);
        save(a, dir, QStringLiteral("analysis-%1-%2-%3.png").arg(kSkins[skin]).arg(size.width()).arg(t.file));
        if (skin != 0 || size.width() != 1000) continue;
        // The standard skin at the default size is also the user guide's set.
        save(a, dir, QStringLiteral("analysis-%1.png").arg(t.file));
        if (QLatin1String(t.file) == QLatin1String("3-trend")) {  // the class columns at the grid's right end
          auto* across = w.control<QTableView>(a, "走势分析_走势表")->horizontalScrollBar();
          across->setValue(across->maximum());
          save(a, dir, "analysis-3-trend-classes.png");
        }
      }
    }
  }
}

// 杀码回测 with a few filters ticked, in the four skins at the smallest and
// the default size, with the default table of December 2026 (马) and then
// with 2018 chosen; and the tab's exported picture, title lines included.
void backtestPictures(const QString& dir) {
  World w;
  w.world.clock.set({2026, 12, 14, 9, 0, 0});
  w.window->context().tableInUse.refresh();
  for (const char* name : {"A选择框_红波", "A选择框_尾5", "A选择框_家畜"})
    w.control<QCheckBox>(w.window.get(), name)->click();
  auto* a = w.openAnalysis();
  selectTab(w.control<QTabWidget>(a, "走势分析_页"), "杀码回测");
  for (const char* table : {"2026", "2018"}) {
    if (QLatin1String(table) == QLatin1String("2018"))
      w.control<QCheckBox>(w.window.get(), "F选择框_号码表年份2018")->click();
    for (int skin = 0; skin < 4; ++skin) {
      w.useSkin(skin);
      for (const QSize size : {QSize(820, 600), QSize(1000, 700)}) {
        a->resize(size);
        for (int range : {3, 5}) {
          w.control<QComboBox>(a, "走势分析_期数")->setCurrentIndex(range);
          waitForAnalysis(a);
          waitForAnalysis(a);
          const QString which = range == 3 ? QStringLiteral("100") : QStringLiteral("all");
          save(a, dir,
               QStringLiteral("analysis-%1-%2-7-backtest-%3-%4.png")
                   .arg(kSkins[skin])
                   .arg(size.width())
                   .arg(which, table));
          if (skin == 0 && size.width() == 1000 && range == 5)  // the user guide's pictures
            save(a, dir, QStringLiteral("analysis-7-backtest-%1.png").arg(table));
        }
      }
    }
    a->askSavePath = [&](const QString&, const QString&) {
      return dir + QStringLiteral("/analysis-7-backtest-export-%1.png").arg(table);
    };
    w.control<QPushButton>(a, "走势分析_保存图片_杀码回测")->click();
  }
}

// 预测回测, opened from the prediction page, in the four skins at the smallest
// and the default size, of the last 100 draws and of all; and the prediction
// page with its button in each skin.
void predictionPictures(const QString& dir) {
  World w;
  w.window->selectPage(3);
  w.control<QPushButton>(w.window.get(), "C按钮_预测回测")->click();
  auto* a = w.window->recordsPage()->analysisWindow();
  if (!a || !a->isVisible()) qFatal("the analysis window did not open");
  for (int skin = 0; skin < 4; ++skin) {
    w.useSkin(skin);
    w.window->selectPage(3);
    save(w.window.get(), dir, QStringLiteral("predict-page-%1.png").arg(kSkins[skin]));
    for (const QSize size : {QSize(820, 600), QSize(1000, 700)}) {
      a->resize(size);
      for (int range : {3, 5}) {
        w.control<QComboBox>(a, "走势分析_期数")->setCurrentIndex(range);
        waitForAnalysis(a);
        const QString which = range == 3 ? QStringLiteral("100") : QStringLiteral("all");
        save(a, dir,
             QStringLiteral("analysis-%1-%2-8-prediction-%3.png").arg(kSkins[skin]).arg(size.width()).arg(which));
        if (skin == 0 && size.width() == 1000 && range == 5)  // the user guide's picture
          save(a, dir, "analysis-8-prediction.png");
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: corvanta-page-shots OUT_DIR\n");
    return 2;
  }
  QApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  recordsPictures(dir);
  analysisPictures(dir);
  backtestPictures(dir);
  predictionPictures(dir);
  return 0;
}
