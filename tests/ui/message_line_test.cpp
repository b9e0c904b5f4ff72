// A page's message line: shown for its time, and taken away early only while
// it still says the message the caller means.
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "ui/base/MessageLine.h"

using corvanta::ui::MessageLine;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

class MessageLineTest : public QObject {
  Q_OBJECT
 private slots:
  void hidesOnlyTheMessageMeant_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("meant");
    QTest::addColumn<bool>("staysShown");
    QTest::newRow("the message meant") << u("正在分析") << u("正在分析") << false;
    // A message shown since (a save, a failure) keeps its own time.
    QTest::newRow("a later message") << u("已保存") << u("正在分析") << true;
  }
  void hidesOnlyTheMessageMeant() {
    QFETCH(QString, shown);
    QFETCH(QString, meant);
    QFETCH(bool, staysShown);
    QWidget page;
    auto* label = new QLabel(&page);
    auto* timer = new QTimer(&page);
    MessageLine line(label, timer);
    page.show();
    line.show(u("正在分析"), 60000);
    line.show(shown, 60000);
    line.hideIfShowing(meant);
    QCOMPARE(label->isVisible(), staysShown);
    QCOMPARE(timer->isActive(), staysShown);
    QCOMPARE(label->text(), shown);
  }

  // A message shown for 0 ms stays until the next one, which brings its own
  // time back; one shown for a time goes when its timer ticks.
  void keepsAMessageWithoutTimeUntilTheNext() {
    QWidget page;
    auto* label = new QLabel(&page);
    auto* timer = new QTimer(&page);
    MessageLine line(label, timer);
    page.show();
    line.show(u("更新中"), 5000);
    line.show(u("正在导入"), 0);
    QVERIFY(!timer->isActive());
    QCoreApplication::processEvents();
    QVERIFY(label->isVisible());
    line.show(u("导入成功"), 1);
    QVERIFY(timer->isActive());
    QTRY_VERIFY(!label->isVisible());
  }
};

QTEST_MAIN(MessageLineTest)
#include "message_line_test.moc"
