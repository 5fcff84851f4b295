/*
 * Start() fills one waiting slot, which Start() or Ended() moves onto the pool, so an answer is
 * handed back only if no later Start() or Drop() cleared it.
 */
#include "ui/widgets/NewestWork.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

TNewestWork::TNewestWork(QObject* parent) : QObject(parent) {
  connect(&running_, &QFutureWatcher<void>::finished, this,
          &TNewestWork::Ended);
}

void TNewestWork::Start(std::function<void()> work,
                        std::function<void()> done) {
  waiting_ = TPiece{std::move(work), std::move(done)};
  // With A running, giving B then C discards B unrun and silences A; Ended() then starts C.
  done_ = nullptr;
  if (!running_.isRunning()) StartWaiting();
}

void TNewestWork::Drop() {
  waiting_.reset();
  done_ = nullptr;
}

// Requires a filled waiting_, which both callers ensure.
void TNewestWork::StartWaiting() {
  TPiece piece = std::move(*waiting_);
  waiting_.reset();
  done_ = std::move(piece.Done);
  running_.setFuture(QtConcurrent::run(std::move(piece.Work)));
}

void TNewestWork::Ended() {
  if (waiting_) {
    StartWaiting();
    return;
  }
  // Taken out first: the answer may well start the next piece.
  const std::function<void()> done = std::exchange(done_, nullptr);
  if (done) done();
}
