/*
 * Queues jobs under a mutex and drains them on GLib's default context, through one idle source at
 * a time. scheduled_ marks a pending source, and closed_ stops both queueing and draining.
 */
#include "framework/bridge/main_thread.hpp"

namespace korvash::framework {

void MainThread::post(Job job) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  jobs_.push_back(std::move(job));
  if (scheduled_) return;
  // The source owns a heap shared_ptr, freed by its destroy callback, so the object lives until
  // the run is done.
  scheduled_ = true;
  // One idle source drains the whole queue, which keeps the order of jobs from different threads.
  g_idle_add_full(G_PRIORITY_DEFAULT, &MainThread::run_pending,
                  new std::shared_ptr<MainThread>(shared_from_this()),
                  [](gpointer self) { delete static_cast<std::shared_ptr<MainThread>*>(self); });
}

void MainThread::close() {
  // Declared before the lock, so the dropped jobs are destroyed after the mutex is released.
  std::deque<Job> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(jobs_);
}

gboolean MainThread::run_pending(gpointer data) {
  MainThread& self = **static_cast<std::shared_ptr<MainThread>*>(data);
  std::unique_lock lock(self.mutex_);
  while (!self.jobs_.empty() && !self.closed_) {
    Job job = std::move(self.jobs_.front());
    self.jobs_.pop_front();
    // Unlocked while the job runs, so the job can post more work without deadlock; closed_ is
    // checked again before the next job.
    lock.unlock();
    job();
    lock.lock();
  }
  self.scheduled_ = false;
  return G_SOURCE_REMOVE;
}

}  // namespace korvash::framework
