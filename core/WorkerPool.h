// A fixed set of threads taking queued tasks in turn, for work that is cut
// into pieces and whose results are taken back in order by the caller.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace morvane {

// The destructor lets the threads finish what is queued, then joins them.
class TWorkerPool {
 public:
  using TTask = std::packaged_task<void()>;

  // Starts as many of `threads` threads as the system lets start (its limit
  // of threads or of memory can stop it short). A pool without threads
  // runs each task as it is submitted, on the caller's thread, so work is
  // slower but never refused.
  explicit TWorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;
  ~TWorkerPool() { Stop(); }

  std::future<void> Submit(TTask task) {
    std::future<void> done = task.get_future();
    if (threads_.empty()) {
      task();
      return done;
    }
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return done;
  }

 private:
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Work() {
    for (;;) {
      TTask task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();  // an exception, such as running out of memory, goes to
               // the task's future
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TTask> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace morvane
