#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/result.hpp"

namespace korvash::k7 {

// Runs one check of a file at a time on a thread of its own, kept for the worker's life, so a caller can
// have a file hashed, and what follows from its digest done, while it does something else. Without a
// thread to be had, a check runs at once on the caller's thread.
class DigestWorker {
 public:
  // Gives the file's digest, or why it could not be had or acted on.
  using Check = std::function<Result<std::string>()>;

  DigestWorker();
  DigestWorker(const DigestWorker&) = delete;
  DigestWorker& operator=(const DigestWorker&) = delete;
  ~DigestWorker();

  // Starts the check; the digest of the check before must have been taken.
  void start(Check check);
  // Waits for the digest of the check started last.
  Result<std::string> take();

 private:
  void work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::optional<Check> check_;
  std::optional<Result<std::string>> digest_;
  // Last, so the thread is stopped and joined before anything it uses goes away.
  std::jthread thread_;
};

}  // namespace korvash::k7
