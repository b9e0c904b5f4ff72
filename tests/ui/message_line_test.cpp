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

// A shown page with a message line on it.
struct Page {
  QWidget page;
  QLabel* label = new QLabel(&page);
  QTimer* timer = new QTimer(&page);
  MessageLine line{label, timer};
  Page() { page.show(); }
};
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
    Page p;
    p.line.show(u("正在分析"), 60000);
    p.line.show(shown, 60000);
    p.line.hideIfShowing(meant);
    QCOMPARE(p.label->isVisible(), staysShown);
    QCOMPARE(p.timer->isActive(), staysShown);
    QCOMPARE(p.label->text(), shown);
  }

  // A message shown for 0 ms stays until the next one, which brings its own
  // time back; one shown for a time goes when its timer ticks.
  void keepsAMessageWithoutTimeUntilTheNext() {
    Page p;
    p.line.show(u("更新中"), 5000);
    p.line.show(u("正在导入"), 0);
    QVERIFY(!p.timer->isActive());
    QCoreApplication::processEvents();
    QVERIFY(p.label->isVisible());
    p.line.show(u("导入成功"), 1);
    QVERIFY(p.timer->isActive());
    QTRY_VERIFY(!p.label->isVisible());
  }
};

QTEST_MAIN(MessageLineTest)
#include "message_line_test.moc"
