/*
 * Each start is recorded in starts() before any flag is checked, so a refused start is listed as
 * well, with `elevated` telling the two kinds apart. A start that passes the checks goes to the
 * system launcher, and only one the system really made adds its id to started_ids(). Elevated
 * runs, registry queries and the System32 folder still come from FakeProcessLauncher. Both lists
 * here share their own mutex, apart from the base class's lock, so starts may come from several
 * threads.
 */
#pragma once

#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "support/fake_process_launcher.hpp"

namespace korvash::testing {

// Starts games for real through the system, but can play what this machine never does: a game that
// demands elevation (error 740), a declined elevation prompt (1223) and a watcher thread that cannot be
// started.
class GameLauncherDouble : public FakeProcessLauncher {
 public:
  struct Start {
    std::filesystem::path program;
    std::filesystem::path working_folder;
    bool elevated = false;
  };

  // The flags are read without a lock, so set them before any start can come from another thread.
  bool requires_elevation = false;
  bool declines_elevation = false;
  bool watcher_fails = false;

  std::expected<platform::StartedProcess, platform::StartFailure> start_game(
      const std::filesystem::path& program, const std::filesystem::path& working_folder) override {
    // Recorded first, so a start refused for elevation still shows up in starts().
    record({program, working_folder, false});
    if (requires_elevation) {
      return std::unexpected(platform::StartFailure{
          platform::kElevationRequired, "The requested operation requires elevation. (os error 740)"});
    }
    auto started = platform::system_process_launcher().start_game(program, working_folder);
    // A failed real start adds no id, so started_ids() can be shorter than starts().
    if (started) remember(started->id());
    return started;
  }

  std::expected<platform::StartedProcess, std::uint32_t> start_game_elevated(
      const std::filesystem::path& program, const std::filesystem::path& working_folder) override {
    record({program, working_folder, true});
    // A declined prompt starts nothing, as if the player had said no.
    if (declines_elevation) return std::unexpected(platform::kElevationDeclined);
    auto started = platform::system_process_launcher().start_game_elevated(program, working_folder);
    if (started) remember(started->id());
    return started;
  }

  Result<> start_watcher(std::move_only_function<void()> body) override {
    // The watcher body is dropped without being run.
    if (watcher_fails) return fail("Resource temporarily unavailable (os error 11)");
    return platform::system_process_launcher().start_watcher(std::move(body));
  }

  std::vector<Start> starts() const {
    std::lock_guard lock(starts_mutex_);
    return starts_;
  }
  // The ids of the processes really started.
  std::vector<std::uint32_t> started_ids() const {
    std::lock_guard lock(starts_mutex_);
    return started_ids_;
  }

 private:
  void record(Start start) {
    std::lock_guard lock(starts_mutex_);
    starts_.push_back(std::move(start));
  }
  void remember(std::uint32_t id) {
    std::lock_guard lock(starts_mutex_);
    started_ids_.push_back(id);
  }

  // Guards `starts_` and `started_ids_` together; the base class's `mutex_` is separate.
  mutable std::mutex starts_mutex_;
  std::vector<Start> starts_;
  std::vector<std::uint32_t> started_ids_;
};

}  // namespace korvash::testing
