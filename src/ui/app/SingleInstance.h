#pragma once
// One running copy per program folder. Two copies on the same folder would
// overwrite each other's memo and settings, so a second start asks the
// running copy to come to the front and then ends.
//
// The copy that holds the lock on `Corvanta.lock` in the folder is the running
// one. The lock is the kernel's (flock): it is held exactly as long as the
// holding process lives, however slowly it ends or however long it is
// stopped, and it is let go when the process dies in any way, so there is no
// guessing about stale locks. The file's first line is the holder's process
// id. The file itself is never deleted: deleting it would let one start lock
// the old file and another a new one.
//
// The running copy listens on a local socket named after the folder, where
// later starts knock. A copy that starts its successor on the way out (the
// update's restart) first stops listening and writes the successor's process
// id into the lock file: a start that finds the lock held and nobody
// answering waits for the holder's process to end, and then only the named
// successor takes the folder (as long as it lives); every other start then
// knocks at the successor.
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include "ui/platform/PidStarter.h"
#include "ui/platform/Platform.h"

class QMessageBox;

namespace corvanta::ui {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `questions` tells the user why this copy cannot start, when there is a
  // reason to name; without it the reason goes to the log only.
  explicit SingleInstance(const QString& programDir, Questions* questions = nullptr, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True: this copy is the one running on the folder and listens for later
  // starts (also when the folder is read-only, no lock can be made there and
  // no running copy answers). False: this one should end, because another
  // copy runs there and has been asked to come to the front, because the
  // folder's lock could not be checked (the user has been told why), or
  // because the user stopped waiting for an ending copy.
  //
  // A copy that holds the lock without answering is starting up or ending:
  // this waits for its process to end, with no time limit. After
  // noticeDelayMs() of waiting a window says so and lets the user stop
  // waiting.
  bool claim();

  // This copy is on its way out: later starts no longer find it answering
  // and wait for it to end instead. The lock is kept until the object dies.
  void stopAnswering();
  // The copy started on the way out (the update's restart): once this one has
  // ended, the folder is kept for it.
  void handOverTo(qint64 successorPid);

  // Timing of the wait for a holder that does not answer (tests shorten it).
  void setPollIntervalMs(int ms) { pollMs_ = ms; }
  void setNoticeDelayMs(int ms) { noticeDelayMs_ = ms; }
  int noticeDelayMs() const { return noticeDelayMs_; }

  // The lock file and the socket name that belong to a program folder.
  static QString lockFilePath(const QString& programDir);
  static QString serverName(const QString& programDir);
  // The process id recorded as the holder of the folder's lock (0: none).
  static qint64 recordedHolder(const QString& programDir);

  // The object name of the window shown while waiting.
  static constexpr const char* kWaitNoticeName = "等待上次运行结束提示";

 signals:
  // A later start on the same folder knocked.
  void activationRequested();

 private:
  enum class Attempt { Taken, Held, NoLockHere, Failed };
  Attempt tryTake();
  void release();
  void listen(bool replaceStale);
  bool knockOnce();
  void tellCannotStart(const QString& why);
  // Shows, once, the window of a wait that lasts; false once the user has
  // chosen to stop waiting.
  bool keepWaiting(const QElapsedTimer& waited, qint64 waitingFor);

  QString dir_;
  Questions* questions_ = nullptr;
  int fd_ = -1;  // the open lock file while this copy holds the lock
  QString lockError_;
  QLocalServer* server_ = nullptr;
  QPointer<QMessageBox> notice_;
  bool stoppedWaiting_ = false;
  int pollMs_ = 200;
  int noticeDelayMs_ = 8000;
};

// The program's way of starting another program (the update's restart): the
// running copy stops answering knocks before the successor starts and names
// it in the lock file, so the successor waits for this copy to end instead of
// taking it for a running copy and ending itself, and no other start that
// knocks meanwhile takes the folder in its place.
class HandOverProcesses : public Processes {
 public:
  HandOverProcesses(SingleInstance& instance, Processes& starter) : instance_(instance), starter_(starter) {}
  bool startDetached(const QString& program) override {
    instance_.stopAnswering();
    qint64 started = 0;
    auto* withPid = dynamic_cast<PidStarter*>(&starter_);
    const bool ok = withPid ? withPid->startDetachedWithPid(program, &started) : starter_.startDetached(program);
    if (ok && started > 0) instance_.handOverTo(started);
    return ok;
  }

 private:
  SingleInstance& instance_;
  Processes& starter_;
};

}  // namespace corvanta::ui
