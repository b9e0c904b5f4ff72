#pragma once
// One running copy per program folder. Two copies on the same folder would
// overwrite each other's memo and settings, so a second start asks the
// running copy to come to the front and then ends.
//
// The copy that holds a lock file in the folder is the running one; the lock
// file is created exclusively, so of two starts racing each other exactly one
// wins. The running copy listens on a local socket named after the folder,
// where later starts knock.
//
// A copy that starts its successor on the way out (the update's restart)
// first stops listening and keeps the lock until it has ended: a start that
// finds the lock held and nobody answering waits for the lock, so the
// successor runs as soon as the old copy is gone, however slowly it ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

#include "ui/platform/Platform.h"

namespace corvanta::ui {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True: this copy is the one running on the folder and listens for later
  // starts (also when the folder allows no lock file, so the program still
  // starts). False: another copy runs there and has been asked to come to
  // the front, or the lock stayed held with nobody answering for
  // kHandOverWaitMs; this one should end.
  bool claim();

  // This copy is on its way out: later starts no longer find it answering
  // and wait for the lock instead. The lock is kept until the object dies.
  void stopAnswering();

  // How long a start waits for a copy that holds the lock but does not answer
  // (one still starting up, or one ending after it started its successor).
  static constexpr int kHandOverWaitMs = 30000;

  // The lock file and the socket name that belong to a program folder.
  static QString lockFilePath(const QString& programDir);
  static QString serverName(const QString& programDir);

 signals:
  // A later start on the same folder knocked.
  void activationRequested();

 private:
  void listen();
  bool knockOnce();

  QString dir_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

// The program's way of starting another program (the update's restart): the
// running copy stops answering knocks before the successor starts, so the
// successor waits for this copy to end instead of taking it for a running
// copy and ending itself.
class HandOverProcesses : public Processes {
 public:
  HandOverProcesses(SingleInstance& instance, Processes& starter) : instance_(instance), starter_(starter) {}
  bool startDetached(const QString& program) override {
    instance_.stopAnswering();
    return starter_.startDetached(program);
  }

 private:
  SingleInstance& instance_;
  Processes& starter_;
};

}  // namespace corvanta::ui
