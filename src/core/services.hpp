#pragma once

#include <atomic>
#include <memory>

#include "core/running_games.hpp"
#include "core/task_runtime.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// What the commands and the shell handlers share besides the launcher state. The program makes one and
// hands it to both; a test makes its own.
struct Services {
  // The games the launcher started. Shared with their watchers, which report an exit whenever it comes.
  std::shared_ptr<RunningGames> running_games = std::make_shared<RunningGames>();
  // The tray's Notifications item: on at start.
  std::atomic<bool> notifications_enabled{true};
  // Set while the launcher installs its own update, so that closing the window really closes it; never
  // cleared.
  std::atomic<bool> updating_launcher{false};
  // The threads that run installers, which may take minutes, apart from the runtime that runs the
  // commands. The command that starts an installer still waits for it.
  TaskRuntime blocking_pool;
  // Every step of the mod commands that changes the disk: the system's, or a test's that fails on cue.
  FileOps* file_ops = &system_file_ops();
};

using ServicesPtr = std::shared_ptr<Services>;

}  // namespace korvash
