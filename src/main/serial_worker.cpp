#include "main/serial_worker.hpp"

#include <system_error>

namespace korvash {

SerialWorker::~SerialWorker() {
  finish();
}

void SerialWorker::post(Job job) {
  std::unique_lock lock(mutex_);
  if (finishing_) return;
  if (!thread_.joinable()) {
    try {
      thread_ = std::jthread([this] { work(); });
    } catch (const std::system_error&) {
      // No thread to be had: the job runs here rather than never.
      lock.unlock();
      job();
      return;
    }
  }
  jobs_.push_back(std::move(job));
  wake_.notify_one();
}

void SerialWorker::finish() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    dropped.swap(jobs_);
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  // The dropped jobs end here, outside the lock: ending one may answer its caller.
}

void SerialWorker::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return finishing_ || !jobs_.empty(); });
    if (finishing_) return;
    {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
    }
    lock.lock();
  }
}

}  // namespace korvash
