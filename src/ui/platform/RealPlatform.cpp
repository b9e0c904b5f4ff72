#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include "text/ProgramDir.h"
#include "ui/platform/PidStarter.h"
#include "ui/platform/Platform.h"

namespace corvanta::ui {
namespace {

class SystemClock : public text::Clock {
 public:
  text::LocalDateTime now() const override {
    const QDateTime t = QDateTime::currentDateTime();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
  }
};

class MessageBoxQuestions : public Questions {
 public:
  QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                  QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override {
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  }
};

class SystemClipboard : public Clipboard {
 public:
  void setText(const QString& text) override { QApplication::clipboard()->setText(text); }
  QString text() const override { return QApplication::clipboard()->text(); }
};

// The site counts as reachable when its host accepts a TCP connection within
// a short time; a site of files (the packaged copy) when its folder exists.
class TcpConnectivity : public Connectivity {
 public:
  bool hasInternetConnection(const QUrl& site) override {
    if (site.isLocalFile()) return QFileInfo(site.toLocalFile()).isDir();
    QTcpSocket socket;
    socket.connectToHost(site.host(), static_cast<quint16>(site.port(site.scheme() == "https" ? 443 : 80)));
    const bool ok = socket.waitForConnected(1500);
    socket.abort();
    return ok;
  }
};

class SystemProcesses : public Processes, public PidStarter {
 public:
  bool startDetached(const QString& program) override { return QProcess::startDetached(program, {}); }
  bool startDetachedWithPid(const QString& program, qint64* pid) override {
    return QProcess::startDetached(program, {}, {}, pid);
  }
};

// The running program's own file. Qt finds none when that file was replaced
// after this process started (by the update's swap): the kernel then names it
// "<path> (deleted)". Its folder is the program's folder all the same, so a
// start of the replaced program still counts as a copy on that folder.
QString executableFile() {
  const QString path = QCoreApplication::applicationFilePath();
  if (!path.isEmpty()) return path;
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) return path;
  QString link = QFile::decodeName(QByteArray(buf, static_cast<int>(n)));
  const QString deleted = QStringLiteral(" (deleted)");
  if (link.endsWith(deleted)) link.chop(deleted.size());
  return link;
}

class SystemBeeper : public Beeper {
 public:
  void beep() override { QApplication::beep(); }
};

}  // namespace

struct RealPlatform::Impl {
  SystemClock clock;
  MessageBoxQuestions questions;
  SystemClipboard clipboard;
  TcpConnectivity connectivity;
  SystemProcesses processes;
  SystemBeeper beeper;
};

RealPlatform::RealPlatform() : impl_(std::make_unique<Impl>()) {
  platform.clock = &impl_->clock;
  platform.questions = &impl_->questions;
  platform.clipboard = &impl_->clipboard;
  platform.connectivity = &impl_->connectivity;
  platform.processes = &impl_->processes;
  platform.beeper = &impl_->beeper;
  platform.executablePath = executableFile();

  // Beside the executable when its folder is writable; installed, in the
  // desktop's per-user data folder ($XDG_DATA_HOME or ~/.local/share).
  const QString userData =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/corvanta");
  const auto choice = text::chooseProgramDir(QFileInfo(platform.executablePath).path().toStdString(),
                                             QDir::cleanPath(userData).toStdString());
  platform.programDir = QString::fromStdString(choice.dir.string());
  platform.installed = choice.installed;
  if (!choice.packagedData.empty())
    platform.defaultSite = QUrl::fromLocalFile(QString::fromStdString((choice.packagedData / "site").string()));
  std::string error;
  if (!text::prepareProgramDir(choice, error)) programDirError = QString::fromStdString(error);
}

RealPlatform::~RealPlatform() = default;

}  // namespace corvanta::ui
