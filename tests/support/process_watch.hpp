#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/linux/pidfd.hpp"

namespace korvash::testing {

// Waits until `condition` holds, giving up after `limit` so that a fault fails the test instead of
// hanging it.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A hold on any process, a child or not, to see when it ends; it reaps nothing.
class ProcessWatch {
 public:
  explicit ProcessWatch(long id) : fd_(platform::linux_pidfd::open(static_cast<pid_t>(id))) {}
  ProcessWatch(const ProcessWatch&) = delete;
  ProcessWatch& operator=(const ProcessWatch&) = delete;
  ~ProcessWatch() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool valid() const { return fd_ >= 0; }
  bool ends(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    pollfd ended{.fd = fd_, .events = POLLIN, .revents = 0};
    return ::poll(&ended, 1, static_cast<int>(limit.count())) == 1;
  }

 private:
  int fd_;
};

}  // namespace korvash::testing
