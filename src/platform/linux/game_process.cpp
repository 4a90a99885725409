#include "platform/game_process.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "platform/linux/pidfd.hpp"

namespace korvash::platform {

StartedProcess::StartedProcess(StartedProcess&& other) noexcept
    : id_(other.id_), handle_(std::exchange(other.handle_, -1)) {}

StartedProcess::~StartedProcess() {
  if (handle_ < 0) return;
  // Reaped only now, so the id stayed reserved for as long as the process was held. One that has not
  // ended is not waited for here.
  ::waitpid(static_cast<pid_t>(id_), nullptr, WNOHANG);
  ::close(handle_);
}

void StartedProcess::wait_for_exit() const {
  pollfd ended{.fd = handle_, .events = POLLIN, .revents = 0};
  while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
  }
}

void end_process_tree(std::uint32_t id) {
  // 0 and 1 would name the launcher's own group and every process there is.
  if (id <= 1 || id > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) return;
  // The game leads a process group of its own, which holds whatever it started.
  ::kill(-static_cast<pid_t>(id), SIGKILL);
}

void terminate_process(ProcessHandle handle) {
  linux_pidfd::send_signal(handle, SIGKILL);
}

}  // namespace korvash::platform
