#pragma once
// The program's save dialog: Qt's own widget dialog with every text it shows
// in the program's Chinese, whatever the desktop's locale and whatever the
// installed Qt translations hold (they lack the file list's "Folder", and some
// locales' date patterns come out broken in the list).
#include <QFileDialog>
#include <QIdentityProxyModel>

namespace corvanta::ui {

// The file list's columns as the dialog shows them: headers, the kind of each
// entry ("文件夹", "CSV 文件") and the date as yyyy-MM-dd HH:mm.
class FileListLabels : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// A save dialog, not yet shown, with those labels.
QFileDialog* makeSaveFileDialog(QWidget* parent, const QString& title, const QString& suggested, const QString& filter);
// Asks for a file to save to; empty when the user cancels.
QString askSaveFileName(QWidget* parent, const QString& title, const QString& suggested, const QString& filter);

}  // namespace corvanta::ui
