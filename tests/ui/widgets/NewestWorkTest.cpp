// Work off the window's thread: while one piece runs, only the newest
// given waits, the pieces in between never run, and only the newest
// answer is handed back, once, on the window's thread; a piece dropped or
// outlived by its owner answers nobody.
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <memory>

#include "ui/widgets/NewestWork.h"

class TestNewestWork : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheNewestRunsNextAndAnswers();
  void droppedOrOrphanedWorkAnswersNobody();
};

void TestNewestWork::onlyTheNewestRunsNextAndAnswers() {
  TNewestWork work(nullptr);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran{0};
  QString answers;
  QThread* answeredOn = nullptr;
  const auto piece = [&](char name, bool blocks) {
    work.Start(
        [&ran, released, blocks] {
          if (blocks) released.wait();
          ++ran;
        },
        [&answers, &answeredOn, name] {
          answers += QLatin1Char(name);
          answeredOn = QThread::currentThread();
        });
  };
  piece('a', true);
  for (char name : {'b', 'c', 'd'}) piece(name, false);
  QVERIFY(work.Busy());
  QTest::qWait(50);
  QCOMPARE(ran.load(), 0);  // "a" holds the one thread
  release.set_value();
  QTRY_VERIFY(!work.Busy());
  QCOMPARE(answers, QStringLiteral("d"));
  QCOMPARE(ran.load(), 2);  // "a", then "d" alone of those that waited
  QCOMPARE(answeredOn, QThread::currentThread());
}

void TestNewestWork::droppedOrOrphanedWorkAnswersNobody() {
  int answers = 0;
  {
    TNewestWork work(nullptr);
    work.Start([] {}, [&answers] { ++answers; });
    work.Drop();
    QVERIFY(!work.Busy());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
  }
  std::promise<void> release;
  auto owner = std::make_unique<TNewestWork>(nullptr);
  owner->Start([released = release.get_future().share()] { released.wait(); },
               [&answers] { ++answers; });
  owner.reset();
  release.set_value();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  QCOMPARE(answers, 0);
}

QTEST_MAIN(TestNewestWork)
#include "NewestWorkTest.moc"
