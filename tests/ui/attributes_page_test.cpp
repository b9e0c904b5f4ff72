// The number-attributes page shows the reference text, read-only, in a face
// where a Chinese character is exactly two ASCII characters wide.
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTest>

#include "helpers/FakePlatform.h"
#include "model/NumberModel.h"
#include "ui/platform/Gbk.h"

using namespace corvanta;

class AttributesPageTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheReferenceTextAligned() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* box = testing::find<QPlainTextEdit>(w.get(), QStringLiteral("E编辑框"));
    QVERIFY(box->isReadOnly());
    QCOMPARE(ui::toGbkText(box->toPlainText()), model::referenceText());
    const QFontMetricsF m(box->font());
    QCOMPARE(m.horizontalAdvance(QString::fromUtf8("红")), 2 * m.horizontalAdvance(QStringLiteral("0")));
    QCOMPARE(m.horizontalAdvance(QString::fromUtf8("：")), 2 * m.horizontalAdvance(QStringLiteral(" ")));
    QCOMPARE(m.horizontalAdvance(QString::fromUtf8("〓")), 2 * m.horizontalAdvance(QStringLiteral("(")));
  }
};

QTEST_MAIN(AttributesPageTest)
#include "attributes_page_test.moc"
