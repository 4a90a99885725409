#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/result.hpp"

namespace korvash::k7 {

// Computes `file_sha256` of one file at a time on a thread of its own, kept for the worker's life, so a
// caller can hash one file while it does something else. Without a thread to be had, the digest is
// computed at once by the caller.
class DigestWorker {
 public:
  DigestWorker();
  DigestWorker(const DigestWorker&) = delete;
  DigestWorker& operator=(const DigestWorker&) = delete;
  ~DigestWorker();

  // Starts on `file`; the digest of the file before must have been taken.
  void start(std::filesystem::path file);
  // Waits for the digest of the file started last.
  Result<std::string> take();

 private:
  void work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::optional<std::filesystem::path> file_;
  std::optional<Result<std::string>> digest_;
  // Last, so the thread is stopped and joined before anything it uses goes away.
  std::jthread thread_;
};

}  // namespace korvash::k7
