// The embedded browser is a real Qt WebEngine view, created on the first visit.
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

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
};

QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
