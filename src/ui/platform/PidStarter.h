#pragma once
// Starting a program without waiting for it and learning its process id: the
// update's restart names the copy it starts as the one the folder is kept for.
#include <QString>
#include <QtGlobal>

namespace corvanta::ui {

class PidStarter {
 public:
  virtual ~PidStarter() = default;
  // Starts `program` without waiting for it; `pid` gets its process id.
  virtual bool startDetachedWithPid(const QString& program, qint64* pid) = 0;
};

}  // namespace corvanta::ui
