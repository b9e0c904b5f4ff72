// The embedded browser is a real Qt WebEngine view, created on the first visit.
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

#include "support/TempDir.h"
#include "ui/web/Browser.h"

using namespace corvanta;

class BrowserTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsAPageInARealView() {
    ui::Browser::setEngineEnabled(true);
    testing::TempDir dir;
    const QString path = QString::fromStdString((dir / "page.html").string());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>Corvanta test page</title></head><body>ok</body></html>");
    f.close();

    ui::Browser browser(QStringLiteral("A超文本浏览框"), nullptr);
    browser.resize(400, 220);
    QVERIFY(browser.view() == nullptr);
    browser.show();
    browser.navigate(QUrl::fromLocalFile(path));
    QVERIFY(browser.view() != nullptr);
    QSignalSpy loaded(browser.view(), &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.first().first().toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), QStringLiteral("Corvanta test page"), 10000);
    QCOMPARE(browser.currentUrl(), QUrl::fromLocalFile(path));
  }

  // A load left for later (the home page at start-up) starts the engine and
  // makes the view only once the browser is on screen and no key or click
  // has come for a moment; then it loads the address asked for. The moment
  // is measured by a clock of the test's own, so a machine too busy to run
  // the test's loop on time cannot make it look idle.
  void pendingLoadWaitsUntilShownAndIdle() {
    ui::Browser::setEngineEnabled(true);
    testing::TempDir dir;
    const QString path = QString::fromStdString((dir / "later.html").string());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html><head><title>later</title></head><body>ok</body></html>");
    f.close();

    QWidget window;
    window.resize(420, 240);
    auto* browser = new ui::Browser(QStringLiteral("A超文本浏览框"), &window);
    qint64 now = 0;
    browser->setIdleClock([&now] { return now; });
    // The idle timer's turn, whenever it comes.
    auto idleTurn = [browser] { QVERIFY(QMetaObject::invokeMethod(browser->idleTimer(), "timeout")); };
    browser->setGeometry(10, 10, 400, 220);
    browser->navigateLater(QUrl::fromLocalFile(path));
    browser->loadPending();
    now += 3 * ui::Browser::idleMs();
    QCoreApplication::processEvents();
    QVERIFY(!browser->idleTimer()->isActive());  // not on screen: not even waiting
    QVERIFY(browser->view() == nullptr);
    QVERIFY(browser->hasPendingLoad());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(browser->idleTimer()->isActive());
    // Keys pressed more often than the idle time keep it waiting, for longer
    // than the idle time, however late the timer's turns come.
    for (int k = 0; k < 16; ++k) {
      now += ui::Browser::idleMs() / 8;
      QTest::keyClick(&window, Qt::Key_A);
      idleTurn();
      QVERIFY(browser->view() == nullptr);
      QVERIFY(browser->idleTimer()->isActive());
    }
    // Quiet for almost the idle time: still waiting.
    now += ui::Browser::idleMs() - 1;
    idleTurn();
    QVERIFY(browser->idleTimer()->isActive());
    QVERIFY(browser->view() == nullptr);
    // Quiet for the idle time: the engine starts on one turn, then waits
    // again; the view is made on the next.
    now += 1;
    idleTurn();
    QVERIFY(browser->view() == nullptr);
    QVERIFY(browser->idleTimer()->isActive());
    now += ui::Browser::idleMs();
    idleTurn();
    QVERIFY(browser->view() != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!browser->hasPendingLoad(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(browser->view()->title(), QStringLiteral("later"), 30000);
    QCOMPARE(browser->navigationCount(), 1);
  }

  // An address that cannot be reached shows the program's own Chinese page;
  // once the site answers again the page asked for loads.
  void unreachableSiteShowsOwnPageUntilItAnswers() {
    ui::Browser::setEngineEnabled(true);
    testing::TempDir dir;
    const QString file = QString::fromStdString((dir / "soft.htm").string());
    // A loopback port with nobody listening, until the test starts a server there.
    quint16 port = 0;
    {
      QTcpServer probe;
      QVERIFY(probe.listen(QHostAddress::LocalHost));
      port = probe.serverPort();
    }
    QTcpServer site;
    connect(&site, &QTcpServer::newConnection, &site, [&site] {
      while (QTcpSocket* s = site.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [s] {
          s->readAll();
          s->write(
              "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
              "<html><head><title>site is back</title></head><body>ok</body></html>");
          s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });

    struct Case {
      const char* what;
      QUrl address;
      std::function<void()> bringBack;
    };
    const Case cases[] = {
        {"http", QUrl(QStringLiteral("http://127.0.0.1:%1/soft/soft.htm#Corvanta").arg(port)),
         [&] { QVERIFY(site.listen(QHostAddress::LocalHost, port)); }},
        {"file", QUrl::fromLocalFile(file),
         [&] {
           QFile f(file);
           QVERIFY(f.open(QIODevice::WriteOnly));
           f.write("<html><head><title>site is back</title></head><body>ok</body></html>");
         }},
    };
    for (const auto& c : cases) {
      ui::Browser browser(QStringLiteral("A超文本浏览框"), nullptr);
      browser.resize(400, 220);
      browser.show();
      browser.navigate(c.address);
      QTRY_VERIFY2_WITH_TIMEOUT(browser.showsOfflinePage(), c.what, 60000);
      QVERIFY(browser.retryTimer()->isActive());
      QCOMPARE(browser.currentUrl(), c.address);
      QString shown;
      QTRY_VERIFY_WITH_TIMEOUT(
          [&] {
            browser.view()->page()->toPlainText([&](const QString& t) { shown = t; });
            return shown.contains(QString::fromUtf8("暂时无法连接网站"));
          }(),
          20000);
      QVERIFY(!shown.contains(QStringLiteral("ERR_")));
      // Still out of reach: looking again changes nothing.
      browser.checkSiteAgain();
      QTest::qWait(200);
      QVERIFY(browser.showsOfflinePage());
      QCOMPARE(browser.navigationCount(), 1);

      c.bringBack();
      browser.checkSiteAgain();
      QTRY_COMPARE_WITH_TIMEOUT(browser.view()->title(), QStringLiteral("site is back"), 60000);
      QVERIFY(!browser.showsOfflinePage());
      QVERIFY(!browser.retryTimer()->isActive());
      QCOMPARE(browser.navigationCount(), 2);
    }
  }
};

QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
