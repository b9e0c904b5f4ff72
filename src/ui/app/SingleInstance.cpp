#include "ui/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace corvanta::ui {
namespace {
// A start that finds the lock held tries, this often, to knock and to take
// the lock, until one works or SingleInstance::kHandOverWaitMs have passed.
constexpr int kKnockWaitMs = 250;
const char kKnock[] = "raise\n";

QString canonicalDir(const QString& dir) {
  const QString c = QFileInfo(dir).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QFileInfo(dir).absoluteFilePath()) : c;
}
}  // namespace

SingleInstance::SingleInstance(const QString& programDir, QObject* parent)
    : QObject(parent), dir_(programDir) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lock_) lock_->unlock();
}

QString SingleInstance::lockFilePath(const QString& programDir) {
  return QDir(programDir).filePath(QStringLiteral("Corvanta.lock"));
}

QString SingleInstance::serverName(const QString& programDir) {
  const QByteArray hash =
      QCryptographicHash::hash(canonicalDir(programDir).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
  return QStringLiteral("corvanta-") + QString::fromLatin1(hash);
}

bool SingleInstance::claim() {
  lock_ = std::make_unique<QLockFile>(lockFilePath(dir_));
  // A lock held by a live copy never goes stale by age; one left by a copy
  // that died is taken over.
  lock_->setStaleLockTime(0);
  // The holder may be starting (not listening yet) or ending after it started
  // this copy (listening no more): take the lock once it is free, else knock.
  const QDeadlineTimer deadline(kHandOverWaitMs);
  for (;;) {
    if (lock_->tryLock(0)) {
      listen();
      return true;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
      // No lock file can be made here (a read-only folder): start anyway.
      lock_.reset();
      return true;
    }
    if (knockOnce()) return false;
    if (deadline.hasExpired()) return false;
    QThread::msleep(kKnockWaitMs);
  }
}

void SingleInstance::stopAnswering() {
  if (!server_) return;
  server_->close();  // removes the socket: knocks fail at once from now on
  server_->deleteLater();
  server_ = nullptr;
}

void SingleInstance::listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = serverName(dir_);
  // A socket left by a copy that died: the lock says no copy is running.
  QLocalServer::removeServer(name);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (s->readAll().contains('\n')) emit activationRequested();
        s->disconnectFromServer();
      });
    }
  });
  server_->listen(name);
}

bool SingleInstance::knockOnce() {
  QLocalSocket socket;
  socket.connectToServer(serverName(dir_));
  if (!socket.waitForConnected(kKnockWaitMs)) return false;
  socket.write(kKnock, sizeof kKnock - 1);
  return socket.waitForBytesWritten(kKnockWaitMs);
}

}  // namespace corvanta::ui
