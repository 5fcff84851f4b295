// Work a window hands to another thread so that it stays responsive, of
// which only the newest piece's answer matters: the automaton of the line
// as typed now, the comparison of the automaton as edited now.
//
// One piece runs at a time, on Qt's shared pool of threads. A piece given
// while one runs waits, in place of any piece that was waiting, so edits
// in quick succession never pile up more than one running and one
// waiting. A piece whose answer is no longer wanted still runs to its end
// (the analyses have no way to stop half-way), but its answer is never
// handed back.
//
// Each piece reads only what it owns or shares unchanging (it is handed
// no widget), so a piece may outlive the object that started it: when
// the window closes, what runs finishes on the pool, unseen, instead of
// holding up the close; the program's end waits for it.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

// How long a piece runs before its window says it is working: most end
// long before anyone could read that.
inline constexpr std::chrono::milliseconds kBusyNotice{300};

class TNewestWork : public QObject {
 public:
  explicit TNewestWork(QObject* parent);

  // `work` runs on a thread of the pool, and `done` afterwards on this
  // object's thread, unless Start() or Drop() is called again meanwhile.
  // The two share the answer through what they capture.
  void Start(std::function<void()> work, std::function<void()> done);
  // No answer of the pieces given so far is handed back.
  void Drop();

  // Whether a piece runs or waits whose answer is still wanted.
  [[nodiscard]] bool Busy() const {
    return done_ != nullptr || waiting_.has_value();
  }

 private:
  struct TPiece {
    std::function<void()> Work;
    std::function<void()> Done;
  };

  void StartWaiting();
  void Ended();

  QFutureWatcher<void> running_;
  // The answer of the running piece, while it is still wanted.
  std::function<void()> done_;
  std::optional<TPiece> waiting_;
};
