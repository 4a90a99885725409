#pragma once

#include <cstdint>
#include <string>

namespace korvash::platform {

// The system's answer to a start of a program that asks for administrator rights
// (ERROR_ELEVATION_REQUIRED).
inline constexpr std::uint32_t kElevationRequired = 740;

// A handle to a started process that others may copy while its owner keeps it open: a pidfd here.
using ProcessHandle = int;

// Why a start failed: the system's error code and its text.
struct StartFailure {
  std::uint32_t code;
  std::string text;
};

// A game process the launcher started, owned by whoever watches it. While the object lives the process
// stays held: its handle stays open and its id is not handed to another process (an ended child is
// reaped only when the object goes).
class StartedProcess {
 public:
  StartedProcess(std::uint32_t id, ProcessHandle handle) : id_(id), handle_(handle) {}
  StartedProcess(StartedProcess&& other) noexcept;
  StartedProcess& operator=(StartedProcess&&) = delete;
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  ~StartedProcess();

  std::uint32_t id() const { return id_; }
  ProcessHandle handle() const { return handle_; }

  // Blocks until the process has ended. A failure of the wait is ignored.
  void wait_for_exit() const;

 private:
  std::uint32_t id_;
  ProcessHandle handle_;
};

// Ends the process and every process it started (`taskkill /PID id /T /F`). Failures, a process that has
// already ended among them, are ignored.
void end_process_tree(std::uint32_t id);

// Ends the one process behind `handle` (TerminateProcess with exit code 1). Failures are ignored.
void terminate_process(ProcessHandle handle);

}  // namespace korvash::platform
