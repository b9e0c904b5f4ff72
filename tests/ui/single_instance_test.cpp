// One running copy per program folder: a second start knocks and ends, the
// first hears it; racing starts never both win.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "helpers/FakePlatform.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SingleInstance.h"

using namespace corvanta;

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void aSecondStartBringsTheFirstToTheFront() {
    QTemporaryDir dir;
    QTemporaryDir other;
    ui::SingleInstance first(dir.path());
    QVERIFY(first.claim());
    QSignalSpy knocked(&first, &ui::SingleInstance::activationRequested);
    {
      ui::SingleInstance second(dir.path());
      QVERIFY(!second.claim());
    }
    QVERIFY(knocked.wait(5000));
    QCOMPARE(knocked.count(), 1);

    // Another folder is another program.
    ui::SingleInstance elsewhere(other.path());
    QVERIFY(elsewhere.claim());
    QCOMPARE(knocked.count(), 1);

    // The same folder by another spelling is the same program.
    ui::SingleInstance again(dir.path() + QStringLiteral("/./"));
    QVERIFY(!again.claim());
    QVERIFY(knocked.wait(5000));
  }

  void theFolderIsFreeAgainWhenTheFirstEnds() {
    QTemporaryDir dir;
    {
      ui::SingleInstance first(dir.path());
      QVERIFY(first.claim());
      QCOMPARE(ui::SingleInstance::recordedHolder(dir.path()), QCoreApplication::applicationPid());
    }
    // The file stays (deleting it could give two starts two different
    // files to lock); the lock went with the copy.
    ui::SingleInstance next(dir.path());
    QVERIFY(next.claim());
  }

  // A lock file left behind by a copy that died (its process is gone) does
  // not keep the program from starting.
  void aLockLeftByADeadCopyIsTakenOver() {
    QTemporaryDir dir;
    QFile stale(ui::SingleInstance::lockFilePath(dir.path()));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nCorvanta2018\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    ui::SingleInstance first(dir.path());
    QVERIFY(first.claim());
  }

  // Starts racing each other: exactly one of each pair wins.
  void racingStartsCannotBothWin() {
    for (int round = 0; round < 10; ++round) {
      QTemporaryDir dir;
      std::atomic<int> ready{0}, winners{0};
      auto start = [&] {
        ui::SingleInstance instance(dir.path());
        ++ready;
        while (ready.load() < 2) QThread::yieldCurrentThread();
        if (instance.claim()) ++winners;
        // Hold the win until both have tried.
        ++ready;
        while (ready.load() < 4) QThread::yieldCurrentThread();
      };
      std::unique_ptr<QThread> a(QThread::create(start)), b(QThread::create(start));
      a->start();
      b->start();
      QVERIFY(a->wait(20000));
      QVERIFY(b->wait(20000));
      QCOMPARE(winners.load(), 1);
    }
  }

  // The update's restart: the running copy starts its successor (here a
  // thread that claims the folder as a new process would) and then takes its
  // time to end, its event loop no longer running. The successor must end up
  // as the one running copy, however slow the old one is; a later start then
  // knocks at the successor.
  void aCopyStartedOnTheWayOutRunsOnceTheOldOneHasEnded() {
    for (const int exitMs : {0, 1500, 4000}) {
      QTemporaryDir dir;
      auto old = std::make_unique<ui::SingleInstance>(dir.path());
      QVERIFY(old->claim());
      std::atomic<int> claimed{-1};
      std::atomic<bool> done{false};
      struct ThreadStarter : ui::Processes, ui::PidStarter {
        std::function<void()> start;
        bool startDetached(const QString&) override {
          start();
          return true;
        }
        bool startDetachedWithPid(const QString& program, qint64* pid) override {
          // The successor is this process (a thread of it).
          *pid = QCoreApplication::applicationPid();
          return startDetached(program);
        }
      } starter;
      std::unique_ptr<QThread> successor;
      // However the test ends, the successor is let go and waited for.
      struct Finish {
        std::atomic<bool>& done;
        std::unique_ptr<QThread>& thread;
        ~Finish() {
          done = true;
          if (thread) thread->wait();
        }
      } finish{done, successor};
      starter.start = [&] {
        successor.reset(QThread::create([&] {
          ui::SingleInstance next(dir.path());
          claimed = next.claim() ? 1 : 0;
          while (!done) QThread::msleep(10);  // runs until the test has knocked
        }));
        successor->start();
      };
      ui::HandOverProcesses handOver(*old, starter);
      QVERIFY(handOver.startDetached(QStringLiteral("corvanta")));
      QThread::msleep(exitMs);                       // the old copy ends slowly
      if (exitMs > 0) QCOMPARE(claimed.load(), -1);  // still waiting for the old copy
      old.reset();
      QTRY_VERIFY_WITH_TIMEOUT(claimed.load() != -1, 10000);
      QCOMPARE(claimed.load(), 1);
      ui::SingleInstance later(dir.path());
      QVERIFY(!later.claim());
    }
  }

  // The update's restart names its successor. Once the old copy is gone, a
  // start that knocked meanwhile leaves the folder to the successor while it
  // lives (a child process stands for it here, one that never claims), and
  // runs once it is gone.
  void aNamedSuccessorKeepsTheFolder() {
    QTemporaryDir dir;
    QProcess successor;
    successor.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(successor.waitForStarted());
    {
      ui::SingleInstance old(dir.path());
      QVERIFY(old.claim());
      old.stopAnswering();
      old.handOverTo(successor.processId());
    }
    std::atomic<int> claimed{-1};
    std::unique_ptr<QThread> knocker(QThread::create([&] {
      ui::SingleInstance later(dir.path());
      later.setPollIntervalMs(20);
      claimed = later.claim() ? 1 : 0;
    }));
    knocker->start();
    QTest::qWait(300);
    QCOMPARE(claimed.load(), -1);  // the folder is kept for the successor
    successor.kill();
    QVERIFY(successor.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(claimed.load(), 1, 5000);
    QVERIFY(knocker->wait(5000));
  }

  // A lock that an older version of the program holds (Qt's lock file) is
  // waited for like any other.
  void anOlderVersionsLockIsRespected() {
    QTemporaryDir dir;
    QLockFile older(ui::SingleInstance::lockFilePath(dir.path()));
    QVERIFY(older.tryLock(0));
    std::atomic<int> claimed{-1};
    std::unique_ptr<QThread> start(QThread::create([&] {
      ui::SingleInstance next(dir.path());
      next.setPollIntervalMs(20);
      claimed = next.claim() ? 1 : 0;
    }));
    start->start();
    QTest::qWait(200);
    QCOMPARE(claimed.load(), -1);
    older.unlock();  // deletes the file, as the older version did
    QTRY_COMPARE_WITH_TIMEOUT(claimed.load(), 1, 5000);
    QVERIFY(start->wait(5000));
  }

  // A holder that neither answers nor ends: after a while a window says
  // whom the start waits for. The user can stop waiting (the start ends);
  // when the holder ends instead, the window goes and the start runs.
  void aLongWaitIsShownAndCanBeGivenUp() {
    for (const bool giveUp : {true, false}) {
      QTemporaryDir dir;
      auto holder = std::make_unique<ui::SingleInstance>(dir.path());
      QVERIFY(holder->claim());
      holder->stopAnswering();
      ui::SingleInstance later(dir.path());
      later.setPollIntervalMs(10);
      later.setNoticeDelayMs(50);
      QString shown;
      std::function<void()> watch = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          auto* box = qobject_cast<QMessageBox*>(w);
          if (!box || box->objectName() != QString::fromUtf8(ui::SingleInstance::kWaitNoticeName) || !box->isVisible())
            continue;
          shown = box->text();
          if (giveUp) {
            for (QAbstractButton* b : box->buttons())
              if (b->text() == QString::fromUtf8("不再等待")) b->click();
          } else {
            holder.reset();
          }
          return;
        }
        QTimer::singleShot(10, watch);
      };
      QTimer::singleShot(0, watch);
      QCOMPARE(later.claim(), !giveUp);
      QVERIFY2(shown.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(shown));
      for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QString::fromUtf8(ui::SingleInstance::kWaitNoticeName) || !w->isVisible());
    }
  }

  // A lock that cannot be checked (here a folder stands in the lock file's
  // place) never lets a copy start; the user is told why.
  void aLockThatCannotBeCheckedKeepsTheCopyFromStarting() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Corvanta.lock")));
    testing::ScriptedQuestions questions;
    questions.answers = {QMessageBox::Ok};
    ui::SingleInstance start(dir.path(), &questions);
    QVERIFY(!start.claim());
    QCOMPARE(questions.asked.size(), 1);
    QVERIFY(questions.asked[0].text.contains(QStringLiteral("Corvanta.lock")));
    QCOMPARE(questions.asked[0].icon, QMessageBox::Critical);
  }

  void theWindowComesBackFromTheTaskBar() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->setWindowState(Qt::WindowMinimized);
    w->bringToFront();
    QVERIFY(!w->isMinimized());
    QVERIFY(w->isVisible());
  }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
