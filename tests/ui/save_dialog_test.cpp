// The save dialog speaks the program's Chinese: the file list's headers, the
// kind of each entry and the dates, whatever the desktop's locale says.
#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include "support/TempDir.h"
#include "text/Files.h"
#include "ui/base/SaveFileDialog.h"

using namespace corvanta;

namespace {
// Builds a QString from a UTF-8 literal, so every Chinese name, filter and expected text below is
// decoded the same way.
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

class SaveDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once per locale: Taiwan Chinese, US English and mainland Chinese. Each run makes a fresh
  // temp folder holding a subfolder, a 2048-byte CSV file and a one-byte file with no extension,
  // and expects the same Chinese texts every time.
  void fileListAndLabelsAreChinese() {
    // A locale whose own date pattern the file list would show wrongly, and
    // whose Qt translation lacks the list's texts.
    for (const QLocale& locale :
         {QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::Chinese, QLocale::China)}) {
      // The default locale is set before the dialog is made, so the dialog and its file model are
      // built under that locale.
      QLocale::setDefault(locale);
      testing::TempDir dir;
      QVERIFY(QDir().mkpath(QString::fromStdString((dir / "统计").string())));
      QVERIFY(text::writeFileAtomically(dir / "gaps.csv", std::string(2048, 'x')));
      QVERIFY(text::writeFileAtomically(dir / "notes", "x"));
      std::unique_ptr<QFileDialog> dialog(ui::makeSaveFileDialog(nullptr, u("保存"),
                                                                 QString::fromStdString((dir / "gaps.csv").string()),
                                                                 u("CSV 文件 (*.csv);;所有文件 (*)")));
      // With the CSV filter, "notes" would be filtered out and the list would never reach three
      // rows.
      dialog->selectNameFilter(u("所有文件 (*)"));
      dialog->show();
      // The list is found by the object name "treeView", so this needs Qt's own widget dialog
      // rather than a native one; a null pointer fails the QVERIFY.
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      QVERIFY(view);
      QAbstractItemModel* model = view->model();
      const QModelIndex root = view->rootIndex();
      // The file model fills in asynchronously, so QTRY_COMPARE polls until all three entries are
      // listed.
      QTRY_COMPARE(model->rowCount(root), 3);
      QMap<QString, QStringList> rows;
      for (int r = 0; r < 3; ++r) {
        QStringList cells;
        // Columns 1 to 3 give size, type and date, so cells hold them at 0, 1 and 2, keyed by the
        // name in column 0.
        for (int c = 1; c < 4; ++c) cells << model->index(r, c, root).data().toString();
        rows[model->index(r, 0, root).data().toString()] = cells;
      }
      QCOMPARE(rows[u("统计")].value(1), u("文件夹"));
      QCOMPARE(rows[u("gaps.csv")].value(1), u("CSV 文件"));
      // 2048 bytes is exactly 2 × 1024, shown as "2.0 KB".
      QCOMPARE(rows[u("gaps.csv")].value(0), u("2.0 KB"));
      QCOMPARE(rows[u("notes")].value(0), u("1 字节"));
      QCOMPARE(rows[u("notes")].value(1), u("文件"));
      // Every date must read yyyy-MM-dd HH:mm whatever the locale's own pattern is. A failure
      // prints the text it actually got.
      for (const auto& cells : rows)
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$")).match(cells.value(2)).hasMatch(),
            qPrintable(cells.value(2)));
      QStringList headers;
      for (int c = 0; c < 4; ++c) headers << model->headerData(c, Qt::Horizontal).toString();
      QCOMPARE(headers, (QStringList{u("名称"), u("大小"), u("类型"), u("修改日期")}));
      QCOMPARE(dialog->labelText(QFileDialog::FileName), u("文件名："));
      QCOMPARE(dialog->labelText(QFileDialog::Accept), u("保存"));
      QCOMPARE(dialog->labelText(QFileDialog::Reject), u("取消"));
      // No side-bar entry named by Qt's translations ("Computer").
      for (const QUrl& place : dialog->sidebarUrls())
        QVERIFY2(place.isLocalFile() && !place.path().isEmpty(), qPrintable(place.toString()));
      // A screenshot is saved only for the Taiwan run, and only when the variable is set; its
      // value is the output path.
      if (qEnvironmentVariableIsSet("CORVANTA_SAVE_DIALOG_SHOT") && locale.territory() == QLocale::Taiwan)
        dialog->grab().save(qEnvironmentVariable("CORVANTA_SAVE_DIALOG_SHOT"));
      dialog->reject();
    }
    // Puts back the C locale so later tests do not inherit the last locale from the loop.
    QLocale::setDefault(QLocale::c());
  }
};

QTEST_MAIN(SaveDialogTest)
#include "save_dialog_test.moc"
