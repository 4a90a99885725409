#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvash {

// Runs jobs on worker threads beside the user-interface thread. A job never waits for another: when
// every worker is busy a new one is started, so a job stalled on the network holds up nothing else.
// Idle workers are kept for the next jobs. When no thread can be started, the job runs on the caller's.
class TaskRuntime {
 public:
  using Job = std::move_only_function<void()>;

  TaskRuntime() = default;
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;
  // Waits for the jobs already started and those still waiting.
  ~TaskRuntime();

  void spawn(Job job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::jthread> workers_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace korvash
