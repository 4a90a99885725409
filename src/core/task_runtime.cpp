#include "core/task_runtime.hpp"

#include <system_error>

namespace korvash {

TaskRuntime::~TaskRuntime() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  workers_.clear();  // joins each worker once the queue is empty
}

void TaskRuntime::spawn(Job job) {
  std::unique_lock lock(mutex_);
  if (idle_ > jobs_.size()) {
    jobs_.push_back(std::move(job));
    wake_.notify_one();
    return;
  }
  try {
    workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // No thread to be had: the job runs here rather than never.
    lock.unlock();
    job();
    return;
  }
  jobs_.push_back(std::move(job));
}

void TaskRuntime::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) return;  // stopping, and nothing is left to run
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace korvash
