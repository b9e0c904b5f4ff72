#pragma once
// Everything that reaches outside the process goes through these seams. The
// real implementations are in this folder; tests hand MainWindow fakes.
#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "text/DateTime.h"

class QWidget;

namespace corvanta::ui {

// Yes/No(/Cancel) question boxes, answered by a person or by a test.
class Questions {
 public:
  virtual ~Questions() = default;
  virtual QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const QString& text) = 0;
  virtual QString text() const = 0;
};

// The internet-connection test: can the maker's site be reached at all?
class Connectivity {
 public:
  virtual ~Connectivity() = default;
  virtual bool hasInternetConnection(const QUrl& site) = 0;
};

// Starting another program and ending this one (the update swap).
class Processes {
 public:
  virtual ~Processes() = default;
  virtual bool startDetached(const QString& program) = 0;
};

class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void beep() = 0;
};

struct Platform {
  text::Clock* clock = nullptr;
  Questions* questions = nullptr;
  Clipboard* clipboard = nullptr;
  Connectivity* connectivity = nullptr;
  Processes* processes = nullptr;
  Beeper* beeper = nullptr;
  // Where every file of the program lives: the executable's folder, or the
  // user's data folder when the program is installed.
  QString programDir;
  // Installed by the package manager: updates come from it, not from the site.
  bool installed = false;
  // The maker's site when Corvanta.ini names none; empty: the built-in address.
  QUrl defaultSite;
  // The running program's own file (renamed to a backup by the update swap).
  QString executablePath;
};

// The real seams, owned by the returned object.
struct RealPlatform {
  RealPlatform();
  ~RealPlatform();
  Platform platform;
  // Why the program's folder could not be made (the program cannot run), or empty.
  QString programDirError;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvanta::ui
