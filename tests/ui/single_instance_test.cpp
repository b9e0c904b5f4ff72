// One running copy per program folder: a second start knocks and ends, the
// first hears it; racing starts never both win.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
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
      QVERIFY(QFile::exists(ui::SingleInstance::lockFilePath(dir.path())));
    }
    QVERIFY(!QFile::exists(ui::SingleInstance::lockFilePath(dir.path())));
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
      struct ThreadStarter : ui::Processes {
        std::function<void()> start;
        bool startDetached(const QString&) override {
          start();
          return true;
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
      QThread::msleep(exitMs);  // the old copy ends slowly
      if (exitMs > 0) QCOMPARE(claimed.load(), -1);  // still waiting for the old copy
      old.reset();
      QTRY_VERIFY_WITH_TIMEOUT(claimed.load() != -1, 10000);
      QCOMPARE(claimed.load(), 1);
      ui::SingleInstance later(dir.path());
      QVERIFY(!later.claim());
    }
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
