/*
 * The worker is a one-slot handoff under one mutex. start puts the check in check_ and wakes the
 * thread, which runs it unlocked. Its result goes in digest_, where take waits for it.
 */
#include "app_profile/k7/digest_worker.hpp"

#include <system_error>

namespace korvash::k7 {

DigestWorker::DigestWorker() {
  try {
    // If the thread cannot be created, thread_ stays unjoinable and start runs each check inline.
    thread_ = std::jthread([this](std::stop_token stop) { work(stop); });
  } catch (const std::system_error&) {
    // No thread: start() hashes on the caller's thread.
  }
}

DigestWorker::~DigestWorker() {
  // The thread waits on the lock's condition; a stop request wakes it.
  thread_.request_stop();
}

void DigestWorker::start(Check check) {
  if (!thread_.joinable()) {
    digest_ = check();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    check_ = std::move(check);
  }
  changed_.notify_all();
}

Result<std::string> DigestWorker::take() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return digest_.has_value(); });
  Result<std::string> digest = std::move(*digest_);
  digest_.reset();
  return digest;
}

void DigestWorker::work(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // With the stop token the wait gives false only once a stop is requested and no check is
  // pending.
  while (changed_.wait(lock, stop, [this] { return check_.has_value(); })) {
    const Check check = std::move(*check_);
    check_.reset();
    // Unlocked while hashing, so take can wait on the condition meanwhile.
    lock.unlock();
    Result<std::string> digest = check();
    lock.lock();
    digest_ = std::move(digest);
    changed_.notify_all();
  }
}

}  // namespace korvash::k7
