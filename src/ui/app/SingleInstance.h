#pragma once
// One running copy per program folder. Two copies on the same folder would
// overwrite each other's memo and settings, so a second start asks the
// running copy to come to the front and then ends.
//
// The copy that holds a lock file in the folder is the running one; the lock
// file is created exclusively, so of two starts racing each other exactly one
// wins. The running copy listens on a local socket named after the folder,
// where later starts knock.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace corvanta::ui {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True: this copy is the one running on the folder and listens for later
  // starts (also when the folder allows no lock file, so the program still
  // starts). False: another copy runs there and has been asked to come to
  // the front; this one should end.
  bool claim();

  // The lock file and the socket name that belong to a program folder.
  static QString lockFilePath(const QString& programDir);
  static QString serverName(const QString& programDir);

 signals:
  // A later start on the same folder knocked.
  void activationRequested();

 private:
  void listen();
  bool knock();

  QString dir_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace corvanta::ui
