// A forked child that runs a loop until it is killed, for the tests that
// stop or kill a save at some moment; killed and collected at the latest
// when this goes, so that its process number is free again.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace morvane::test {

class TEndlessChild {
 public:
  // Runs `loop` in a new child, which never returns from it.
  template <typename TLoop>
  explicit TEndlessChild(TLoop&& loop) {
    pid_ = ::fork();
    if (pid_ == 0) {
      std::forward<TLoop>(loop)();
      ::_exit(1);
    }
  }
  TEndlessChild(const TEndlessChild&) = delete;
  TEndlessChild& operator=(const TEndlessChild&) = delete;
  ~TEndlessChild() { Kill(); }

  [[nodiscard]] bool Started() const { return pid_ > 0; }
  // Returns once it has stopped, wherever it was.
  void Stop() const {
    ::kill(pid_, SIGSTOP);
    ::waitpid(pid_, nullptr, WUNTRACED);
  }
  void Resume() const { ::kill(pid_, SIGCONT); }
  // Kills it and waits until it is gone.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace morvane::test
