#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace korvash {

// Runs jobs on one thread of its own, one after another in the order they were posted, so a long job
// holds up the jobs behind it but not the thread that posts them. The thread starts with the first job;
// when no thread can be started, the jobs run on the poster's thread, still in order.
class SerialWorker {
 public:
  using Job = std::move_only_function<void()>;

  SerialWorker() = default;
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;
  ~SerialWorker();

  void post(Job job);
  // Lets the running job end, drops the jobs that have not started and every later one, and returns once
  // the thread is gone: a program that quits leaves no job cut off halfway.
  void finish();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::jthread thread_;
  bool finishing_ = false;
};

}  // namespace korvash
