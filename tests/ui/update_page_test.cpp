// The online update against a loopback copy of the maker's site: the version
// check, the update page, declining, the verified download and the swap on
// shutdown, and downloads that must be refused.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <map>

#include "helpers/FakePlatform.h"
#include "support/LoopbackServer.h"
#include "text/Files.h"
#include "ui/app/NavButton.h"
#include "ui/memo/MemoPage.h"
#include "ui/update/UpdatePage.h"
#include "ui/update/Updater.h"
#include "update/Signature.h"

using namespace corvanta;
using corvanta::testing::find;
namespace fs = std::filesystem;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const std::string kNewProgram = std::string("#!/bin/sh\necho new version\n") + std::string(4000, 'x');

// A site answered from the test's own thread, for answers that arrive too
// slowly or never end: a body sent a byte at a time, or an endless one.
class ScriptedSite : public QObject {
 public:
  enum class Mode { Whole, Trickle, Endless };
  ScriptedSite() {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::disconnected, this, [this] { ++closed; });
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
      }
    });
  }
  void serve(const std::string& path, std::string body, Mode mode = Mode::Whole, int status = 200) {
    answers_[path] = {std::move(body), mode, status};
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  qint64 sent = 0;  // body bytes written to the program, all answers together
  int closed = 0;   // connections that ended

 private:
  struct Answer {
    std::string body;
    Mode mode;
    int status;
  };
  void onRequest(QTcpSocket* s) {
    QByteArray request = s->property("request").toByteArray() + s->readAll();
    s->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || s->property("answered").toBool()) return;
    s->setProperty("answered", true);
    const std::string path = request.split(' ').value(1).toStdString();
    const auto it = answers_.find(path);
    const Answer a = it != answers_.end() ? it->second : Answer{"not found", Mode::Whole, 404};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nConnection: close\r\n";
    if (a.mode != Mode::Endless) head += "Content-Length: " + QByteArray::number(qint64(a.body.size())) + "\r\n";
    s->write(head + "\r\n");
    const QByteArray body = QByteArray::fromStdString(a.body);
    if (a.mode == Mode::Whole) {
      s->write(body);
      sent += body.size();
      s->disconnectFromHost();
    } else if (a.mode == Mode::Trickle) {
      // One byte every 100 ms: the connection is never idle long enough to time out.
      auto* tick = new QTimer(s);
      connect(tick, &QTimer::timeout, s, [this, s, body, next = qsizetype(0)]() mutable {
        if (next < body.size()) {
          s->write(body.mid(next++, 1));
          ++sent;
        }
      });
      tick->start(100);
    } else {
      // The body, then filler for ever, as fast as the program takes it.
      s->write(body);
      sent += body.size();
      const QByteArray filler(64 * 1024, 'x');
      connect(s, &QTcpSocket::bytesWritten, s, [this, s, filler] {
        if (s->state() != QAbstractSocket::ConnectedState || s->bytesToWrite() > filler.size()) return;
        s->write(filler);
        sent += filler.size();
      });
    }
  }
  QTcpServer server_;
  std::map<std::string, Answer> answers_;
};

// A window in a temporary program folder, pointed at a loopback site, whose
// updater trusts a key pair made for the test.
struct UpdateWorld {
  testing::FakeWorld world;
  testing::LoopbackServer site;
  update::KeyPair keys = update::generateKeyPair();
  std::unique_ptr<ui::MainWindow> window;

  UpdateWorld() {
    window = world.makeWindow();
    window->context().settings.write("网站", "地址", site.baseUrl());
    window->updatePage()->useUpdater(std::make_unique<ui::Updater>(window->context(), keys.publicKeyHex));
    text::writeFileAtomically(world.dir / "corvanta", "old program");
  }
  ui::Updater* updater() { return window->updatePage()->updater(); }
  void serveRelease(const std::string& program, const std::string& signedBytes,
                    const std::string& signedVersion = "20180217") {
    site.serve("/soft/Corvanta.exe", program);
    site.serve("/soft/Corvanta.exe.sig", *update::signRelease(signedVersion, signedBytes, keys.secretKeyHex));
  }
  bool check() {
    window->updatePage()->runUpdateCheck();
    return QTest::qWaitFor([&] { return updater()->isCheckDone(); }, 10000);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(world.dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool navigationEnabled() const {
    for (int k = 1; k <= 9; ++k)
      if (!window->navButton(k)->isEnabled()) return false;
    return true;
  }
  QWidget* control(const char* name) const { return find<QWidget>(window.get(), u(name)); }
};

}  // namespace

class UpdatePageTest : public QObject {
  Q_OBJECT

 private slots:
  void noOfferForTheSameVersionOrABadVersionText() {
    struct Case {
      const char* name;
      std::string body;
      int status;
    };
    const Case cases[] = {
        {"same version", "20180216 A@B.", 200},
        {"path in the version", "9e9/../x A@B.", 200},
        {"version with a sign", "+2018021 A.", 200},
        {"empty", "", 200},
        {"missing", "20180217 A.", 404},
    };
    for (const auto& c : cases) {
      UpdateWorld w;
      w.site.serve("/soft/tmwinup.txt", c.body, c.status);
      QVERIFY2(w.check(), c.name);
      QVERIFY2(!w.updater()->offer(), c.name);
      QCOMPARE(w.window->pageTabs()->currentIndex(), 0);
      QVERIFY(w.navigationEnabled());
      QCOMPARE(find<QLabel>(w.window.get(), u("Z标签_最新版本"))->text(), QString());
    }
  }

  void nextDayOffersTheUpdatePageAndDeclineRestores() {
    UpdateWorld w;
    w.site.serve("/soft/tmwinup.txt", "20180217 A@@B.");
    w.window->selectPage(5);
    QVERIFY(w.check());
    QCOMPARE(w.window->pageTabs()->currentIndex(), 9);
    QVERIFY(!w.window->updateCheckTimer()->isActive());
    for (int k = 1; k <= 9; ++k) QVERIFY(!w.window->navButton(k)->isEnabled());
    QCOMPARE(find<QLabel>(w.window.get(), u("Z标签_最新版本"))->text(), u("20180217"));
    QCOMPARE(find<QLabel>(w.window.get(), u("Z标签_当前版本"))->text(), u("20180216"));
    // A@@B gives three items, A, an empty one and B, each followed by a blank line.
    QCOMPARE(find<QPlainTextEdit>(w.window.get(), u("Z编辑框_更新内容"))->toPlainText(), u("A\n\n\n\nB\n\n"));
    QVERIFY(w.control("Z进度条")->isHidden());
    QVERIFY(w.control("Z标签_进度")->isHidden());

    QTest::mouseClick(static_cast<QPushButton*>(w.control("Z按钮_取消更新")), Qt::LeftButton);
    QVERIFY(w.navigationEnabled());
    QCOMPARE(w.window->pageTabs()->currentIndex(), 0);
    QVERIFY(w.window->navButton(1)->isSelected());
    // The check runs once per run.
    w.window->updatePage()->runUpdateCheck();
    QCoreApplication::processEvents();
    QCOMPARE(w.site.hits("/soft/tmwinup.txt"), 1);
    QCOMPARE(w.site.hits("/soft/Corvanta.exe"), 0);
  }

  void verifiedDownloadIsSwappedInOnShutdown() {
    UpdateWorld w;
    w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
    w.serveRelease(kNewProgram, kNewProgram);
    text::writeFileAtomically(w.world.dir / "corvanta.bak", "older backup");
    w.window->show();
    QVERIFY(w.check());
    QTest::mouseClick(static_cast<QPushButton*>(w.control("Z按钮_下载更新")), Qt::LeftButton);
    QVERIFY(!w.control("Z按钮_下载更新")->isEnabled());
    // 取消更新 and closing stay usable during the download: both end it.
    QVERIFY(w.control("Z按钮_取消更新")->isEnabled());
    QVERIFY(w.control("图形按钮_关闭")->isEnabled());
    QVERIFY(!w.control("Z进度条")->isHidden());
    QCOMPARE(find<QTimer>(w.window.get(), u("Z时钟1"))->interval(), 500);
    // Completion closes the window; the verified program waits beside the executable.
    QTRY_VERIFY_WITH_TIMEOUT(!w.window->isVisible(), 10000);
    QCOMPARE(text::readFile(w.world.dir / "Corvanta.exe.tmp"), kNewProgram);
    QCOMPARE(static_cast<QProgressBar*>(w.control("Z进度条"))->value(), 100);
    QCOMPARE(find<QLabel>(w.window.get(), u("Z标签_进度"))->text(), u("100%"));
    QVERIFY(w.world.processes.started.isEmpty());

    w.window.reset();  // shutdown
    // The new program takes the running program's own name; the old one is its backup.
    const fs::path started = w.world.dir / "corvanta";
    QCOMPARE(w.files(), (std::vector<std::string>{"Corvanta.ini", "corvanta", "corvanta.bak"}));
    QCOMPARE(text::readFile(started), kNewProgram);
    QCOMPARE(text::readFile(w.world.dir / "corvanta.bak"), std::string("old program"));
    QVERIFY((fs::status(started).permissions() & fs::perms::owner_exec) != fs::perms::none);
    QCOMPARE(w.world.processes.started, QStringList{QString::fromStdString(started.string())});
  }

  // A swap that cannot be done moves nothing: the user is told what failed,
  // the download is deleted, and the program the user closed starts again
  // under its own name. Cases: the download was changed after it was
  // verified; the program file cannot be replaced (as when it is immutable).
  void aSwapThatCannotBeDoneSaysWhyAndStartsTheOldProgramAgain() {
    struct RefusingReplace : update::SwapFiles {
      bool renameReplacing(const fs::path&, const fs::path&) override {
        lastError = std::make_error_code(std::errc::operation_not_permitted);
        return false;
      }
    };
    for (const bool downloadChanged : {true, false}) {
      qInfo("download changed: %d", downloadChanged);
      UpdateWorld w;
      RefusingReplace refusing;
      w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
      w.serveRelease(kNewProgram, kNewProgram);
      w.window->show();
      QVERIFY(w.check());
      if (!downloadChanged) w.updater()->useSwapFiles(&refusing);
      w.window->updatePage()->downloadUpdate();
      QTRY_VERIFY_WITH_TIMEOUT(!w.window->isVisible(), 10000);
      if (downloadChanged) text::writeFileAtomically(w.world.dir / "Corvanta.exe.tmp", kNewProgram + "changed");
      w.world.questions.answers = {QMessageBox::Ok};
      const QString program = QString::fromStdString((w.world.dir / "corvanta").string());
      w.window.reset();
      QCOMPARE(w.files(), (std::vector<std::string>{"Corvanta.ini", "corvanta"}));
      QCOMPARE(text::readFile(w.world.dir / "corvanta"), std::string("old program"));
      QCOMPARE(w.world.processes.started, QStringList{program});
      QCOMPARE(w.world.questions.asked.size(), 1);
      QCOMPARE(w.world.questions.asked[0].icon, QMessageBox::Warning);
      QCOMPARE(w.world.questions.asked[0].text,
               downloadChanged
                   ? u("更新没有完成！@_@ 下载的更新文件已被改动或损坏。原来的程序没有改变，下载的更新文件已删除。")
                   : u("更新没有完成！@_@ 无法替换程序文件 ") + program +
                         u("（没有权限：文件或文件夹可能被锁定或为只读）。原来的程序没有改变，下载的更新文件已删除。"));
    }
  }

  // The site offers a version but lacks one of its files: the page says the
  // release is incomplete, and nothing about a check or a deleted file. The
  // error page may be longer than a signature file.
  void aReleaseMissingOnTheSiteIsCalledIncomplete() {
    struct Case {
      const char* name;
      const char* missing;
      std::string errorPage;
      const char* notice;
    };
    const Case cases[] = {
        {"no signature", "/soft/Corvanta.exe.sig", "not found",
         "网站上的新版本不完整（缺少签名文件），没有下载任何文件。@_@ 请稍后重试。"},
        {"no signature, long error page", "/soft/Corvanta.exe.sig", std::string(600, 'e'),
         "网站上的新版本不完整（缺少签名文件），没有下载任何文件。@_@ 请稍后重试。"},
        {"no program", "/soft/Corvanta.exe", std::string(600, 'e'),
         "网站上的新版本不完整（缺少程序文件），没有下载任何文件。@_@ 请稍后重试。"},
    };
    for (const auto& c : cases) {
      qInfo("case: %s", c.name);
      UpdateWorld w;
      w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
      w.serveRelease(kNewProgram, kNewProgram);
      w.site.serve(c.missing, c.errorPage, 404, "text/html");
      QVERIFY(w.check());
      const auto before = w.files();
      w.window->updatePage()->downloadUpdate();
      auto* notice = find<QLabel>(w.window.get(), u("Z标签_更新提示"));
      QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), 10000);
      QCOMPARE(notice->text(), u(c.notice));
      QCOMPARE(w.files(), before);
      QVERIFY(w.control("Z按钮_下载更新")->isEnabled());
      if (const QByteArray dir = qgetenv("CORVANTA_SCREENSHOT_DIR"); !dir.isEmpty())
        w.window->grab().save(QString::fromLocal8Bit(dir) + u("/update-incomplete.png"));
    }
  }

  // A version file that never ends is given up at its bound, like a failed
  // fetch: nothing offered, nothing held.
  void anEndlessVersionFileIsCutOff() {
    UpdateWorld w;
    ScriptedSite site;
    site.serve("/soft/tmwinup.txt", "20180217 A@B.", ScriptedSite::Mode::Endless);
    w.window->context().settings.write("网站", "地址", site.baseUrl());
    QVERIFY(w.check());
    QVERIFY(!w.updater()->offer());
    QCOMPARE(w.window->pageTabs()->currentIndex(), 0);
    QVERIFY(w.navigationEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(site.closed, 1, 5000);  // the program hung up
    QVERIFY(site.sent < 32 * 1024 * 1024);            // the socket buffers hold a few MiB at most
  }

  // A download that trickles in (a byte every 100 ms, never idle long enough
  // for the time-out) is ended as stalled with a message, and leaves nothing.
  // During such a download 取消更新 and closing the window end it at once.
  void aTricklingDownloadEndsAndCanAlwaysBeCancelled() {
    enum class Then { Wait, Decline, Close };
    for (const Then then : {Then::Wait, Then::Decline, Then::Close}) {
      qInfo("then: %d", int(then));
      UpdateWorld w;
      ScriptedSite site;
      site.serve("/soft/tmwinup.txt", "20180217 A@B.");
      site.serve("/soft/Corvanta.exe.sig", *update::signRelease("20180217", kNewProgram, w.keys.secretKeyHex));
      site.serve("/soft/Corvanta.exe", kNewProgram, ScriptedSite::Mode::Trickle);
      w.window->context().settings.write("网站", "地址", site.baseUrl());
      w.window->show();
      QVERIFY(w.check());
      if (then == Then::Wait) w.updater()->setStallLimit(1500, 64);
      const auto before = w.files();
      w.window->updatePage()->downloadUpdate();
      QTRY_VERIFY_WITH_TIMEOUT(w.updater()->bytesDone() > 0, 5000);
      auto* notice = find<QLabel>(w.window.get(), u("Z标签_更新提示"));
      if (then == Then::Wait) {
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), 5000);
        QCOMPARE(notice->text(), u("下载更新太慢，已停止下载！@_@ 请检查网络连接后重试。"));
        if (const QByteArray dir = qgetenv("CORVANTA_SCREENSHOT_DIR"); !dir.isEmpty())
          w.window->grab().save(QString::fromLocal8Bit(dir) + u("/update-stalled.png"));
        QVERIFY(!w.updater()->isDownloading());
        QVERIFY(w.control("Z按钮_下载更新")->isEnabled());
        QVERIFY(w.control("Z进度条")->isHidden());
      } else if (then == Then::Decline) {
        QTest::mouseClick(static_cast<QPushButton*>(w.control("Z按钮_取消更新")), Qt::LeftButton);
        QVERIFY(!w.updater()->isDownloading());
        QVERIFY(w.navigationEnabled());
        QCOMPARE(w.window->pageTabs()->currentIndex(), 0);
        QVERIFY(!find<QTimer>(w.window.get(), u("Z时钟1"))->isActive());
      } else {
        QTest::mouseClick(static_cast<QAbstractButton*>(w.control("图形按钮_关闭")), Qt::LeftButton);
        QVERIFY(!w.window->isVisible());
        w.window.reset();  // the program deletes its closed window
      }
      QTRY_COMPARE_WITH_TIMEOUT(site.closed, 3, 5000);  // the trickle's connection too
      QCOMPARE(w.files(), before);
      w.window.reset();
      QCOMPARE(w.files(), before);
      QVERIFY(w.world.processes.started.isEmpty());
    }
  }

  void refusedDownloadsAreDeletedAndReported() {
    const char* badSignature = "更新文件校验失败！@_@ 下载的文件已删除，请稍后重试。";
    struct Case {
      const char* name;
      std::string served;
      std::string signedBytes;
      std::string signedVersion;  // empty: signed by another key
      qint64 maxBytes;
      const char* notice;
      bool programFetched;
      bool chunked = false;  // the program is sent without announcing its length
    };
    const qint64 big = update::kMaxDownloadBytes;
    const Case cases[] = {
        {"tampered", kNewProgram + "evil", kNewProgram, "20180217", big, badSignature, true},
        {"signed by another key", kNewProgram, kNewProgram, "", big, badSignature, true},
        {"truncated", kNewProgram.substr(0, 100), kNewProgram, "20180217", big, badSignature, true},
        // An older build signed as what it is, offered as the newer version.
        {"signed for another version", kNewProgram, kNewProgram, "20180101", big,
         "更新文件的版本与最新版本不符！@_@ 已停止下载，请稍后重试。", false},
        {"larger than the bound", kNewProgram, kNewProgram, "20180217", 1000,
         "更新文件过大！@_@ 已停止下载，请稍后重试。", true},
        {"larger than the bound, length not announced", kNewProgram, kNewProgram, "20180217", 1000,
         "更新文件过大！@_@ 已停止下载，请稍后重试。", true, true},
        {"missing", "", kNewProgram, "20180217", big,
         "网站上的新版本不完整（缺少签名文件），没有下载任何文件。@_@ 请稍后重试。", false},
    };
    for (const auto& c : cases) {
      qInfo("case: %s", c.name);
      UpdateWorld w;
      w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
      if (!c.served.empty() && !c.signedVersion.empty()) w.serveRelease(c.served, c.signedBytes, c.signedVersion);
      if (c.chunked) w.site.serveChunked("/soft/Corvanta.exe", c.served);
      if (c.signedVersion.empty()) {
        w.site.serve("/soft/Corvanta.exe", c.served);
        w.site.serve("/soft/Corvanta.exe.sig",
                     *update::signRelease("20180217", c.served, update::generateKeyPair().secretKeyHex));
      }
      w.updater()->setMaxDownloadBytes(c.maxBytes);
      QVERIFY(w.check());
      const auto before = w.files();
      w.window->updatePage()->downloadUpdate();
      auto* notice = find<QLabel>(w.window.get(), u("Z标签_更新提示"));
      QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), 10000);
      QCOMPARE(notice->text(), u(c.notice));
      QCOMPARE(w.site.hits("/soft/Corvanta.exe") > 0, c.programFetched);
      QCOMPARE(w.files(), before);
      QVERIFY(!w.updater()->isDownloading());
      QVERIFY(w.control("Z按钮_下载更新")->isEnabled());
      QVERIFY(w.control("Z按钮_取消更新")->isEnabled());
      QVERIFY(w.control("图形按钮_关闭")->isEnabled());
      QVERIFY(w.control("Z进度条")->isHidden());
      QVERIFY(!find<QTimer>(w.window.get(), u("Z时钟1"))->isActive());
      w.window.reset();
      QCOMPARE(w.files(), before);
      QVERIFY(w.world.processes.started.isEmpty());
    }
  }

  // Cancel on the memo question after a finished download keeps the window;
  // the page and the navigation work again. Declining then drops the update;
  // pressing 下载更新 again installs it (here after answering No).
  void cancelOnTheMemoQuestionLeavesThePageUsable() {
    for (const bool installAfterwards : {false, true}) {
      UpdateWorld w;
      w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
      w.serveRelease(kNewProgram, kNewProgram);
      w.window->show();
      QVERIFY(w.check());
      w.window->memoPage()->editor()->document()->setModified(true);
      w.world.questions.answers = {QMessageBox::Cancel};
      w.window->updatePage()->downloadUpdate();
      QTRY_VERIFY_WITH_TIMEOUT(w.world.questions.answers.empty(), 10000);
      QVERIFY(w.window->isVisible());
      QVERIFY(w.updater()->hasVerifiedDownload());
      QVERIFY(w.control("Z按钮_下载更新")->isEnabled());
      QVERIFY(w.control("Z按钮_取消更新")->isEnabled());
      QVERIFY(w.control("图形按钮_关闭")->isEnabled());
      QVERIFY(w.navigationEnabled());
      QVERIFY(!find<QLabel>(w.window.get(), u("Z标签_更新提示"))->isHidden());
      if (const QByteArray dir = qgetenv("CORVANTA_SCREENSHOT_DIR"); !dir.isEmpty() && !installAfterwards)
        w.window->grab().save(QString::fromLocal8Bit(dir) + u("/update-downloaded.png"));
      if (installAfterwards) {
        w.world.questions.answers = {QMessageBox::No};
        QTest::mouseClick(static_cast<QPushButton*>(w.control("Z按钮_下载更新")), Qt::LeftButton);
        QVERIFY(!w.window->isVisible());
        QCOMPARE(w.site.hits("/soft/Corvanta.exe"), 1);  // not downloaded again
        w.window.reset();
        QCOMPARE(text::readFile(w.world.dir / "corvanta"), kNewProgram);
        QCOMPARE(w.world.processes.started.size(), 1);
      } else {
        QTest::mouseClick(static_cast<QPushButton*>(w.control("Z按钮_取消更新")), Qt::LeftButton);
        QCOMPARE(w.window->pageTabs()->currentIndex(), 0);
        QVERIFY(!text::fileExists(w.world.dir / "Corvanta.exe.tmp"));
        QTest::mouseClick(w.window->navButton(5), Qt::LeftButton);  // the user goes on working
        QCOMPARE(w.window->pageTabs()->currentIndex(), 4);
        const auto before = w.files();
        w.world.questions.answers = {QMessageBox::No};
        w.window.reset();
        QCOMPARE(w.files(), before);
        QCOMPARE(text::readFile(w.world.dir / "corvanta"), std::string("old program"));
        QVERIFY(w.world.processes.started.isEmpty());
      }
    }
  }

  void downloadCutShortShowsProgressThenFails() {
    UpdateWorld w;
    w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
    w.serveRelease(kNewProgram, kNewProgram);
    w.site.serveCutShort("/soft/Corvanta.exe", kNewProgram.substr(0, kNewProgram.size() / 2), kNewProgram.size());
    w.window->show();
    QVERIFY(w.check());
    w.window->updatePage()->downloadUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(w.updater()->bytesDone(), qint64(kNewProgram.size() / 2), 10000);
    QCOMPARE(w.updater()->total(), qint64(kNewProgram.size()));
    w.window->updatePage()->refreshUpdateProgress();  // the Z时钟1 tick
    QCOMPARE(static_cast<QProgressBar*>(w.control("Z进度条"))->value(), 50);
    QCOMPARE(find<QLabel>(w.window.get(), u("Z标签_进度"))->text(), u("50%"));
    if (const QByteArray dir = qgetenv("CORVANTA_SCREENSHOT_DIR"); !dir.isEmpty())
      w.window->grab().save(QString::fromLocal8Bit(dir) + u("/update-download.png"));
    w.site.release();
    auto* notice = find<QLabel>(w.window.get(), u("Z标签_更新提示"));
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), 10000);
    QCOMPARE(notice->text(), u("下载更新失败！@_@ 请检查网络连接后重试。"));
    QVERIFY(!text::fileExists(w.world.dir / "Corvanta.exe.tmp"));
    QVERIFY(w.window->isVisible());
  }

  void closingDuringADownloadSwapsNothing() {
    UpdateWorld w;
    w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
    w.serveRelease(kNewProgram, kNewProgram);
    w.site.serveCutShort("/soft/Corvanta.exe", kNewProgram.substr(0, 1000), kNewProgram.size());
    QVERIFY(w.check());
    const auto before = w.files();
    w.window->updatePage()->downloadUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(w.updater()->bytesDone(), qint64(1000), 10000);
    w.window.reset();  // the partly downloaded file goes too
    QCOMPARE(w.files(), before);
    QVERIFY(w.world.processes.started.isEmpty());
  }

  void shutdownWithoutAVerifiedDownloadChangesNoFile() {
    // Without Corvanta.exe.tmp, and with one that this run did not download
    // and verify (left over, or put there by someone else).
    for (const bool strayDownload : {false, true}) {
      UpdateWorld w;
      w.site.serve("/soft/tmwinup.txt", "20180217 A@B.");
      QVERIFY(w.check());
      if (strayDownload) text::writeFileAtomically(w.world.dir / "Corvanta.exe.tmp", kNewProgram);
      const auto before = w.files();
      w.window.reset();
      QCOMPARE(w.files(), before);
      QVERIFY(w.world.processes.started.isEmpty());
    }
  }
};

QTEST_MAIN(UpdatePageTest)
#include "update_page_test.moc"
