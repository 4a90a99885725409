#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace korvash::platform::linux_pidfd {

// glibc 2.36 declares these in <sys/pidfd.h> without C linkage, so a C++ program cannot link them: the
// system calls are made directly.

inline int open(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

inline int send_signal(int pidfd, int signal) {
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

}  // namespace korvash::platform::linux_pidfd
