// Program entry: the Qt application, the real platform seams, the main window.
#include <unistd.h>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <filesystem>

#include "stats/HeapReuse.h"
#include "text/Files.h"
#include "text/ProgramDir.h"
#include "ui/app/Language.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SingleInstance.h"
#include "ui/app/Startup.h"

int main(int argc, char** argv) {
  // --help and --version answer in the shell, and an unknown option is
  // refused there, without a window or a display.
  if (const auto status = corvanta::ui::answerCommandLine(argc, argv)) return *status;
  // Chromium's sandbox cannot run as root (as in CI); everywhere else it stays on.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  corvanta::ui::setUpApplicationAttributes();
  corvanta::stats::keepFreedMemoryForReuse();
  QApplication app(argc, argv);
  corvanta::ui::setUpDesktopApplication();
  // Before any widget: the toolkit's own dialogs and controls speak Chinese too.
  corvanta::ui::useChineseLanguage(app);
  corvanta::ui::RealPlatform real;
  if (!real.programDirError.isEmpty()) {
    // Installed and the per-user data folder cannot be made: nothing could be saved.
    QMessageBox::critical(nullptr, QStringLiteral("Corvanta2018"),
                          QString::fromUtf8("无法创建软件的数据文件夹，程序无法运行：\n") + real.programDirError);
    return 1;
  }
  // A copy already running on this folder is brought to the front instead;
  // one still ending is waited for. A folder whose lock cannot be checked
  // ends this start, with a message box that says why.
  corvanta::ui::SingleInstance instance(real.platform.programDir, real.platform.questions);
  if (!instance.claim()) return 0;
  // The update's restart starts the next copy while this one still ends: it
  // stops answering first and names the next copy in the lock file, so the
  // next copy waits for it instead of ending, and no other start takes the
  // folder meanwhile.
  corvanta::ui::HandOverProcesses handOver(instance, *real.platform.processes);
  real.platform.processes = &handOver;
  // Writes cut off by a kill leave their temporary files behind; with this
  // folder's one copy running, those of the program's own files not touched
  // for a while are leftovers. Files of other names are left alone.
  const std::filesystem::path dataDir = real.platform.programDir.toStdString();
  corvanta::text::removeStaleTemporaryFiles(dataDir, corvanta::text::kProgramFileNames, std::chrono::minutes(10));
  // Not installed, yet the files are kept in the user's data folder: the
  // program's own folder could not be written. Said at every such start, so
  // the memo and the records do not simply seem gone.
  QString dataFolderNotice;
  const std::filesystem::path exeDir = QCoreApplication::applicationDirPath().toStdString();
  std::error_code ec;
  if (real.platform.installed && !std::filesystem::exists(corvanta::text::packagedDataDir(exeDir), ec))
    dataFolderNotice = QString::fromUtf8(
                           "软件所在的文件夹不能写入：\n%1\n\n设置、备忘录和开奖记录现保存在：\n%2\n\n"
                           "原文件夹中的文件不会被读取或改动；要继续使用它们，请让该文件夹可写后重新启动本软件。")
                           .arg(QString::fromStdString(exeDir.string()), real.platform.programDir);
  // The window is made on the event loop's first turns, the fonts and the
  // OpenGL driver it needs first looked up on a turn of their own, so no
  // single turn of the start grows long.
  QTimer::singleShot(0, &app, [] { corvanta::ui::prepareForTheWindow(); });
  QTimer::singleShot(0, &app, [&real, &instance, dataFolderNotice] {
    auto* window = new corvanta::ui::MainWindow(real.platform);
    // A window already closed (ending) is not brought back.
    QObject::connect(&instance, &corvanta::ui::SingleInstance::activationRequested, window, [window] {
      if (window->isVisible()) window->bringToFront();
    });
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Shown with the settings' look, and started up once it has been painted.
    window->launch([window, dataFolderNotice] {
      if (!dataFolderNotice.isEmpty()) {
        // A notice that does not hold up the window.
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Corvanta2018"), dataFolderNotice,
                                    QMessageBox::Ok, window);
        box->setObjectName(QStringLiteral("数据文件夹提示"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
      }
    });
  });
  return app.exec();
}
