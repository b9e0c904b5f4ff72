#include "ui/app/SingleInstance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {
// What a start decides, for tracing the hand-over (off unless enabled with
// QT_LOGGING_RULES="corvanta.instance.debug=true").
Q_LOGGING_CATEGORY(lcInstance, "corvanta.instance", QtWarningMsg)

// How long one knock may take to be heard.
constexpr int kKnockWaitMs = 250;
const char kKnock[] = "raise\n";
const char kSuccessorMark[] = "next ";

QString canonicalDir(const QString& dir) {
  const QString c = QFileInfo(dir).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QFileInfo(dir).absoluteFilePath()) : c;
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool processAlive(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// What the lock file says: the holder's process id on the first line and, on
// the holder's way out, the successor's after "next ".
struct LockRecord {
  qint64 holder = 0;
  qint64 successor = 0;
};

LockRecord parseRecord(const QByteArray& bytes) {
  LockRecord r;
  const QList<QByteArray> lines = bytes.split('\n');
  if (!lines.isEmpty()) r.holder = lines.first().trimmed().toLongLong();
  for (const QByteArray& line : lines)
    if (line.startsWith(kSuccessorMark)) r.successor = line.mid(int(sizeof kSuccessorMark) - 1).trimmed().toLongLong();
  return r;
}

LockRecord readRecord(int fd) {
  char buf[256];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  return n > 0 ? parseRecord(QByteArray(buf, int(n))) : LockRecord{};
}

void writeRecord(int fd, const QByteArray& bytes) {
  // Only the holder writes, so no reader under the lock sees half of it; a
  // file that cannot be written (a read-only folder) just keeps what it has.
  if (::ftruncate(fd, 0) != 0) return;
  if (::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size()) return;
}
}  // namespace

SingleInstance::SingleInstance(const QString& programDir, Questions* questions, QObject* parent)
    : QObject(parent), dir_(programDir), questions_(questions) {}

SingleInstance::~SingleInstance() {
  if (notice_) delete notice_.data();
  if (server_) server_->close();
  release();
}

QString SingleInstance::lockFilePath(const QString& programDir) {
  return QDir(programDir).filePath(QStringLiteral("Corvanta.lock"));
}

QString SingleInstance::serverName(const QString& programDir) {
  const QByteArray hash =
      QCryptographicHash::hash(canonicalDir(programDir).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
  return QStringLiteral("corvanta-") + QString::fromLatin1(hash);
}

qint64 SingleInstance::recordedHolder(const QString& programDir) {
  const int fd = ::open(QFile::encodeName(lockFilePath(programDir)).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const LockRecord r = readRecord(fd);
  ::close(fd);
  return r.holder;
}

SingleInstance::Attempt SingleInstance::tryTake() {
  const QByteArray path = QFile::encodeName(lockFilePath(dir_));
  // A file that is replaced between opening and locking (an older version of
  // the program deleted its lock file on the way out) is opened again.
  for (int tries = 0; tries < 10; ++tries) {
    // Close-on-exec: no program this copy starts may keep the lock alive.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      // A folder that cannot be written: a lock file left there still locks.
      fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 && (errno == ENOENT || errno == EACCES || errno == EROFS || errno == EPERM))
        return Attempt::NoLockHere;
    }
    if (fd < 0) {
      lockError_ = errorText(errno);
      return Attempt::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK || error == EINTR) return Attempt::Held;
      lockError_ = errorText(error);
      return Attempt::Failed;
    }
    struct stat held {
    }, there{};
    if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &there) == 0 && held.st_dev == there.st_dev &&
        held.st_ino == there.st_ino) {
      fd_ = fd;
      return Attempt::Taken;
    }
    ::close(fd);
  }
  lockError_ = u8("锁文件不断被替换");
  return Attempt::Failed;
}

void SingleInstance::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor lets the lock go
  fd_ = -1;
}

bool SingleInstance::claim() {
  QElapsedTimer waited;
  waited.start();
  stoppedWaiting_ = false;
  for (;;) {
    qint64 waitingFor = 0;
    switch (tryTake()) {
      case Attempt::Taken: {
        // The copy that held the folder before may have kept it for the
        // successor it started: while that one lives, it is the one to run.
        const LockRecord before = readRecord(fd_);
        if (before.successor > 0 && before.successor != ::getpid() && processAlive(before.successor)) {
          qCDebug(lcInstance) << ::getpid() << "lock free, kept for successor" << before.successor;
          release();
          waitingFor = before.successor;
          break;
        }
        qCDebug(lcInstance) << ::getpid() << "took the folder; before:" << before.holder << before.successor;
        writeRecord(fd_, QByteArray::number(qint64(::getpid())) + '\n');
        listen(true);
        if (notice_) delete notice_.data();
        return true;
      }
      case Attempt::Held: break;
      case Attempt::NoLockHere:
        // Nothing can be written here, so nothing can be overwritten either;
        // still, a copy that answers is the one the user meant.
        qCDebug(lcInstance) << ::getpid() << "no lock can be made here";
        if (knockOnce()) return false;
        listen(false);
        return true;
      case Attempt::Failed:
        if (knockOnce()) return false;
        tellCannotStart(lockError_);
        return false;
    }
    if (knockOnce()) {
      qCDebug(lcInstance) << ::getpid() << "a running copy answered";
      if (notice_) delete notice_.data();
      return false;
    }
    if (!waitingFor) waitingFor = recordedHolder(dir_);
    if (!keepWaiting(waited, waitingFor)) return false;
  }
}

bool SingleInstance::keepWaiting(const QElapsedTimer& waited, qint64 waitingFor) {
  // The window needs the application's own thread (tests claim from others).
  const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                   QThread::currentThread() == QCoreApplication::instance()->thread();
  if (gui && !notice_ && waited.elapsed() >= noticeDelayMs_) {
    auto* box =
        new QMessageBox(QMessageBox::Information, QStringLiteral("Corvanta2018"), QString(), QMessageBox::NoButton);
    box->setObjectName(QString::fromUtf8(kWaitNoticeName));
    QPushButton* stop = box->addButton(u8("不再等待"), QMessageBox::RejectRole);
    connect(stop, &QPushButton::clicked, this, [this] { stoppedWaiting_ = true; });
    connect(box, &QMessageBox::rejected, this, [this] { stoppedWaiting_ = true; });
    box->setModal(false);
    notice_ = box;
  }
  if (notice_) {
    const QString who = waitingFor > 0 ? u8("（进程 %1）").arg(waitingFor) : QStringLiteral(" ");
    notice_->setText(u8("正在等待上一次运行的 Corvanta%1结束。\n它结束后，本程序会自动打开。").arg(who));
    notice_->show();
  }
  QElapsedTimer slept;
  slept.start();
  while (slept.elapsed() < pollMs_ && !stoppedWaiting_) {
    if (gui) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(std::min(pollMs_, 20));
  }
  if (!stoppedWaiting_) return true;
  if (notice_) delete notice_.data();
  qWarning("corvanta: the user stopped waiting for the copy that still holds the folder");
  return false;
}

void SingleInstance::tellCannotStart(const QString& why) {
  qWarning("corvanta: the folder's lock could not be checked (%s); not starting", qPrintable(why));
  if (!questions_) return;
  questions_->ask(nullptr, QStringLiteral("Corvanta2018"),
                  u8("无法确认是否已有 Corvanta 在使用这个文件夹：\n%1\n%2\n\n"
                     "为免两个程序同时改写备忘录、设置和开奖记录，本程序这次不启动。请检查该文件夹后再启动。")
                      .arg(QDir::toNativeSeparators(lockFilePath(dir_)), why),
                  QMessageBox::Ok, QMessageBox::Critical);
}

void SingleInstance::stopAnswering() {
  if (!server_) return;
  server_->close();  // removes the socket: knocks fail at once from now on
  server_->deleteLater();
  server_ = nullptr;
}

void SingleInstance::handOverTo(qint64 successorPid) {
  if (fd_ < 0 || successorPid <= 0) return;
  writeRecord(fd_,
              QByteArray::number(qint64(::getpid())) + '\n' + kSuccessorMark + QByteArray::number(successorPid) + '\n');
  qCDebug(lcInstance) << ::getpid() << "hands the folder over to" << successorPid;
}

void SingleInstance::listen(bool replaceStale) {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = serverName(dir_);
  // With the lock held, a socket of that name is one left by a copy that died.
  if (replaceStale) QLocalServer::removeServer(name);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (s->readAll().contains('\n')) emit activationRequested();
        s->disconnectFromServer();
      });
    }
  });
  if (!server_->listen(name))
    qWarning("corvanta: later starts cannot reach this copy (%s)", qPrintable(server_->errorString()));
}

bool SingleInstance::knockOnce() {
  QLocalSocket socket;
  socket.connectToServer(serverName(dir_));
  if (!socket.waitForConnected(kKnockWaitMs)) return false;
  socket.write(kKnock, sizeof kKnock - 1);
  return socket.waitForBytesWritten(kKnockWaitMs);
}

}  // namespace corvanta::ui
