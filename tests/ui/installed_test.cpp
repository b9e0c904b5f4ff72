// The installed program: the packaged copy of the maker's site read through
// file addresses (fetches, pages, the record update, the connection test),
// and an update page that leaves updates to the package manager.
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "helpers/FakePlatform.h"
#include "records/DrawRecords.h"
#include "support/LoopbackServer.h"
#include "text/Files.h"
#include "ui/app/MainWindow.h"
#include "ui/app/NavButton.h"
#include "ui/board/BoardPage.h"
#include "ui/platform/HttpClient.h"
#include "ui/records/RecordGridView.h"
#include "ui/records/RecordsPage.h"
#include "ui/update/UpdatePage.h"
#include "ui/update/Updater.h"
#include "ui/web/Browser.h"
#include "ui/web/LivePage.h"
#include "ui/web/OfflineHelp.h"
#include "update/Signature.h"

using namespace corvanta;
using corvanta::testing::find;
namespace fs = std::filesystem;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// An installed layout in a temporary folder: <tmp>/usr/share/corvanta/site
// holds a copy of the repository's site; the program folder is the user's
// data folder, apart from it.
struct Installed {
  testing::FakeWorld world;
  testing::TempDir prefix;
  fs::path site = prefix / "usr" / "share" / "corvanta" / "site";
  std::unique_ptr<ui::MainWindow> window;

  explicit Installed(ui::Connectivity* connectivity = nullptr) {
    fs::create_directories(site);
    fs::copy(fs::path(CORVANTA_SOURCE_DIR) / "site", site, fs::copy_options::recursive);
    ui::Platform p = world.platform();
    p.installed = true;
    p.defaultSite = QUrl::fromLocalFile(q(site));
    if (connectivity) p.connectivity = connectivity;
    window = std::make_unique<ui::MainWindow>(p);
  }
};

// Fetches one address and waits for the answer.
std::pair<bool, QByteArray> fetch(const QUrl& url) {
  ui::HttpClient http;
  bool done = false, ok = false;
  QByteArray body;
  http.get(url, [&](bool o, const QByteArray& b) {
    done = true;
    ok = o;
    body = b;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000)) qFatal("fetch of %s never ended", qPrintable(url.toString()));
  return {ok, body};
}

}  // namespace

class InstalledTest : public QObject {
  Q_OBJECT

 private slots:
  void fileAddressFetches() {
    testing::TempDir dir;
    const std::string binary("\x00\xff\x80 GBK \xc1\xfa\r\n", 12);
    QVERIFY(text::writeFileAtomically(dir / "开奖记录.txt", binary));
    fs::create_directories(dir / "soft");
    struct Case {
      const char* name;
      fs::path path;
      bool ok;
      std::string body;
    };
    const Case cases[] = {
        {"file with zero and high bytes, Chinese name", dir / "开奖记录.txt", true, binary},
        {"missing file", dir / "missing.txt", false, ""},
        {"folder", dir / "soft", false, ""},
    };
    for (const auto& c : cases) {
      const auto [ok, body] = fetch(QUrl::fromLocalFile(q(c.path)));
      QVERIFY2(ok == c.ok, c.name);
      QVERIFY2(body == QByteArray::fromStdString(c.body), c.name);
    }
  }

  void packagedSiteIsTheDefaultAndASettingWins() {
    Installed in;
    auto& ctx = in.window->context();
    QCOMPARE(ctx.siteBase(), QUrl::fromLocalFile(q(in.site)));
    in.window->startUp();
    const QUrl home = in.window->boardPage()->homeBrowser()->currentUrl();
    QCOMPARE(home, QUrl::fromLocalFile(q(in.site / "soft" / "soft.htm")));
    // "/#Corvanta" names the site's index page, which a file site must spell out.
    in.window->selectPage(4);
    const QUrl live = in.window->livePage()->mainBrowser()->currentUrl();
    QCOMPARE(live.fragment(), u("Corvanta"));
    QCOMPARE(QFileInfo(live.toLocalFile()).canonicalFilePath(),
             QFileInfo(q(in.site / "index.html")).canonicalFilePath());
    QVERIFY(QFileInfo(in.window->context().siteUrl(u("/soft/help.html#Nimbra")).toLocalFile()).isFile());

    // A site address in Corvanta.ini wins; one the program cannot fetch does not.
    struct Case {
      const char* stored;
      QUrl expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:18049", QUrl(u("http://127.0.0.1:18049"))},
        {"file:///srv/corvanta-site", QUrl(u("file:///srv/corvanta-site"))},
        {"ftp://example.org", QUrl::fromLocalFile(q(in.site))},
        {"", QUrl::fromLocalFile(q(in.site))},
    };
    for (const auto& c : cases) {
      ctx.settings.write("网站", "地址", c.stored);
      QVERIFY2(ctx.siteBase() == c.expected, c.stored);
    }
    // Everything the program writes stays in its own folder, not the site's.
    QVERIFY(text::fileExists(in.world.dir / "Corvanta.ini"));
    QVERIFY(!text::fileExists(in.site / "Corvanta.ini"));
  }

  void connectionTestOfAFileSite() {
    ui::RealPlatform real;
    testing::TempDir dir;
    QVERIFY(text::writeFileAtomically(dir / "file", "x"));
    auto* test = real.platform.connectivity;
    QVERIFY(test->hasInternetConnection(QUrl::fromLocalFile(q(dir.path()))));
    QVERIFY(!test->hasInternetConnection(QUrl::fromLocalFile(q(dir / "missing"))));
    QVERIFY(!test->hasInternetConnection(QUrl::fromLocalFile(q(dir / "file"))));
  }

  void recordUpdateReadsThePackagedDrawHistory() {
    ui::RealPlatform real;  // the real connection test: a file site is reachable when its folder is
    Installed in(real.platform.connectivity);
    auto* page = in.window->recordsPage();
    QSignalSpy finished(page, &ui::RecordsPage::recordsUpdateFinished);
    QTest::mouseClick(find<QPushButton>(in.window.get(), u("G按钮_更新数据")), Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait(10000));
    QCOMPARE(find<QLabel>(in.window.get(), u("G标签_开奖记录提示"))->text(), u("更新开奖记录成功！^_^"));
    QCOMPARE(text::readFile(in.world.dir / records::kRecordFileName),
             text::readFile(in.site / "soft" / "kaijiangjilu.txt"));
    const auto draws = text::readFile(fs::path(CORVANTA_SOURCE_DIR) / "data" / "draws.txt");
    QVERIFY(draws && !draws->empty());
    const int lines = static_cast<int>(std::count(draws->begin(), draws->end(), '\n'));
    QCOMPARE(page->recordsGrid()->records()->rowCount(), lines);
  }

  // The settings page's info says where the files are and how updates come:
  // installed, the data folder by name and the package manager; run from a
  // folder of its own, the text it always had.
  void settingsInfoSaysWhereTheFilesAreAndHowUpdatesCome() {
    const QString head =
        u("Corvanta2018 挑码助手\n\n"
          "挑码、统计器、分析预测、开奖直播、备忘录、开奖记录、号码属性，\n"
          "一个窗口里的十个页面。\n\n");
    const QString tail = u("本软件仅供娱乐与学习参考。");
    Installed in;
    QCOMPARE(find<QLabel>(in.window.get(), u("F标签_软件说明"))->text(),
             head +
                 u("开奖记录来自随软件包安装的开奖记录副本，“更新数据”也从这个副本读取；本软件由系统的软件包安装，"
                   "新版本请用软件包管理器（如 apt）更新；\n"
                   "设置、备忘录和开奖记录都保存在：\n") +
                 q(in.world.dir.path()) + u("\n\n") + tail);
    testing::FakeWorld portable;
    auto w = portable.makeWindow();
    QCOMPARE(find<QLabel>(w.get(), u("F标签_软件说明"))->text(),
             head + u("开奖记录与新版本从官方网站获取；\n设置、备忘录和开奖记录都保存在程序所在的文件夹。\n\n") + tail);
  }

  // Installed, the built-in help says the records come from the packaged copy
  // and the files live in the data folder; every passage about the web site
  // and the program's own folder gives way (none is left behind unchanged).
  void helpSaysWhereInstalledRecordsComeFrom() {
    Installed in;
    const QString installed = find<QPlainTextEdit>(in.window.get(), u("I编辑框_帮助"))->toPlainText();
    testing::FakeWorld portable;
    auto w = portable.makeWindow();
    const QString own = find<QPlainTextEdit>(w.get(), u("I编辑框_帮助"))->toPlainText();
    QCOMPARE(own, ui::offlineHelpText(false));
    QCOMPARE(installed, ui::offlineHelpText(true));
    for (const char* portableOnly :
         {"点“更新数据”从作者网站下载最新的开奖记录", "软件的所有文件都放在软件所在的文件夹里", "从网站更新开奖记录",
          "在线检查新版本并自动更新"}) {
      QVERIFY2(own.contains(u(portableOnly)), portableOnly);
      QVERIFY2(!installed.contains(u(portableOnly)), portableOnly);
    }
    for (const char* installedOnly :
         {"点“更新数据”从随软件包安装的开奖记录副本读取开奖记录", "个人数据文件夹（~/.local/share/corvanta）",
          "新版本请用软件包管理器（如 apt）更新"})
      QVERIFY2(installed.contains(u(installedOnly)), installedOnly);
  }

  void updatePageLeavesUpdatesToThePackageManager() {
    Installed in;
    testing::LoopbackServer site;
    site.serve("/soft/tmwinup.txt", "20180217 A@B.");
    site.serve("/soft/Corvanta.exe", "new program");
    auto& ctx = in.window->context();
    ctx.settings.write("网站", "地址", site.baseUrl());
    auto* updatePage = in.window->updatePage();
    updatePage->useUpdater(std::make_unique<ui::Updater>(ctx, update::generateKeyPair().publicKeyHex));
    updatePage->runUpdateCheck();
    QVERIFY(QTest::qWaitFor([&] { return updatePage->updater()->isCheckDone(); }, 10000));

    // The newer version is shown with the package manager's notice; nothing can be downloaded.
    QCOMPARE(in.window->pageTabs()->currentIndex(), 9);
    QCOMPARE(find<QLabel>(in.window.get(), u("Z标签_最新版本"))->text(), u("20180217"));
    QVERIFY(!find<QPushButton>(in.window.get(), u("Z按钮_下载更新"))->isEnabled());
    auto* notice = find<QLabel>(in.window.get(), u("Z标签_更新提示"));
    QVERIFY(!notice->isHidden());
    QCOMPARE(notice->text(), u("本软件由系统的软件包安装，新版本请用软件包管理器（如 apt）更新，这里不下载文件。"));
    updatePage->downloadUpdate();
    QTest::qWait(50);
    QCOMPARE(site.hits("/soft/Corvanta.exe"), 0);
    QVERIFY(!updatePage->updater()->isDownloading());

    // Declining still brings the navigation back; closing swaps nothing in.
    QTest::mouseClick(find<QPushButton>(in.window.get(), u("Z按钮_取消更新")), Qt::LeftButton);
    QCOMPARE(in.window->pageTabs()->currentIndex(), 0);
    QVERIFY(in.window->navButton(1)->isEnabled());
    in.window.reset();
    QVERIFY(in.world.processes.started.isEmpty());
    QVERIFY(!text::fileExists(in.world.dir / "Corvanta.exe.tmp"));
  }
};

QTEST_MAIN(InstalledTest)
#include "installed_test.moc"
