#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korvash::testing {

// Lets `parties` threads meet: each arrives and waits until all have arrived, or gives up after `limit`
// (so a test of concurrency fails instead of hanging when the threads do not really run side by side).
class Rendezvous {
 public:
  explicit Rendezvous(int parties) : waiting_for_(parties) {}

  bool arrive_and_wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    if (--waiting_for_ <= 0) all_arrived_.notify_all();
    return all_arrived_.wait_for(lock, limit, [this] { return waiting_for_ <= 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_arrived_;
  int waiting_for_;
};

}  // namespace korvash::testing
