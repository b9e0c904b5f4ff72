/*
 * Builds a non-native Qt save dialog with Chinese labels. FileListLabels, a proxy model between
 * the dialog's QFileSystemModel and its list, replaces the size, type and date texts and the
 * column headers. makeSaveFileDialog returns the dialog unshown and owned by the caller.
 * askSaveFileName runs it modally, takes the first selected file and deletes the dialog.
 */
#include "ui/base/SaveFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QUrl>

#include "ui/platform/Gbk.h"

namespace corvanta::ui {

namespace {
// The columns of QFileSystemModel.
enum Column { kName = 0, kSize = 1, kType = 2, kModified = 3 };

// Under 1024 the byte count is shown whole; above that with one decimal in KB or MB, e.g. 1536
// gives "1.5 KB" and 3145728 gives "3.0 MB".
QString sizeText(qint64 bytes) {
  if (bytes < 1024) return u8("%1 字节").arg(bytes);
  if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
  return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}
}  // namespace

QVariant FileListLabels::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  // Only display texts from a QFileSystemModel source are rewritten; other roles, other sources,
  // invalid indexes and the name column pass through unchanged.
  if (!files || role != Qt::DisplayRole || !index.isValid()) return QIdentityProxyModel::data(index, role);
  const QModelIndex source = mapToSource(index);
  switch (index.column()) {
    case kSize: return files->isDir(source) ? QString() : sizeText(files->size(source));
    case kType: {
      if (files->isDir(source)) return u8("文件夹");
      const QString suffix = files->fileInfo(source).suffix();
      // The suffix is upper-cased before the word for file, e.g. "report.csv" gives "CSV 文件"; a
      // name without a suffix gets the plain word.
      return suffix.isEmpty() ? u8("文件") : suffix.toUpper() + u8(" 文件");
    }
    case kModified: return files->lastModified(source).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    default: return QIdentityProxyModel::data(index, role);
  }
}

QVariant FileListLabels::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal headers' display texts are replaced; everything else is left to the base
  // class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QIdentityProxyModel::headerData(section, orientation, role);
  switch (section) {
    case kName: return u8("名称");
    case kSize: return u8("大小");
    case kType: return u8("类型");
    case kModified: return u8("修改日期");
    default: return QIdentityProxyModel::headerData(section, orientation, role);
  }
}

QFileDialog* makeSaveFileDialog(QWidget* parent, const QString& title, const QString& suggested,
                                const QString& filter) {
  auto* dialog = new QFileDialog(parent, title, suggested, filter);
  dialog->setObjectName(QStringLiteral("保存文件对话框"));
  // The desktop's own dialog would bring its own language; this one speaks the program's.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  // The proxy takes the dialog as its parent, so it is freed with the dialog.
  dialog->setProxyModel(new FileListLabels(dialog));
  dialog->setLabelText(QFileDialog::LookIn, u8("保存位置："));
  dialog->setLabelText(QFileDialog::FileName, u8("文件名："));
  dialog->setLabelText(QFileDialog::FileType, u8("文件类型："));
  dialog->setLabelText(QFileDialog::Accept, u8("保存"));
  dialog->setLabelText(QFileDialog::Reject, u8("取消"));
  // The side bar's "Computer" entry is named by Qt's translations, which may
  // not have it: the side bar holds the user's home and the folder offered.
  QList<QUrl> places{QUrl::fromLocalFile(QDir::homePath())};
  const QString offered = QFileInfo(suggested).absolutePath();
  // The suggested file's folder is added only when a name was suggested and that folder is not
  // home, so home is never listed twice.
  if (!suggested.isEmpty() && offered != QDir::homePath()) places << QUrl::fromLocalFile(offered);
  dialog->setSidebarUrls(places);
  // Room for the whole date, "2026-12-14 18:44".
  if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
    list->header()->resizeSection(kModified,
                                  list->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 24);
  return dialog;
}

QString askSaveFileName(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
  QFileDialog* dialog = makeSaveFileDialog(parent, title, suggested, filter);
  QString chosen;
  // An accepted dialog with no selected file yields an empty name, the same as a cancel.
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
    chosen = dialog->selectedFiles().front();
  // exec() has returned by now, so the dialog can be deleted before returning.
  delete dialog;
  return chosen;
}

}  // namespace corvanta::ui
