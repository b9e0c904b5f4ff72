#include "ui/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace corvanta::ui {
namespace {
// How long a second start keeps knocking while the first is still starting
// (it holds the lock but may not be listening yet).
constexpr int kKnockAttempts = 20;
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
  if (lock_->tryLock(0)) {
    listen();
    return true;
  }
  if (lock_->error() != QLockFile::LockFailedError) {
    // No lock file can be made here (a read-only folder): start anyway.
    lock_.reset();
    return true;
  }
  knock();
  return false;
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

bool SingleInstance::knock() {
  const QString name = serverName(dir_);
  for (int attempt = 0; attempt < kKnockAttempts; ++attempt) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(kKnockWaitMs)) {
      socket.write(kKnock, sizeof kKnock - 1);
      return socket.waitForBytesWritten(kKnockWaitMs);
    }
    QThread::msleep(kKnockWaitMs);
  }
  return false;
}

}  // namespace corvanta::ui
