/*
 * Starts the game for a profile. It first writes autoexec.cfg into the game folder, then starts
 * the executable with that folder as its working folder. If the system answers that elevation is
 * required, it starts the game again through the elevated path. A plain start passes to
 * record_and_watch keyed by its process id, and an elevated start by its process handle, together
 * with the profile id and the exit callback.
 */
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app_profile/k7/autoexec.hpp"
#include "app_profile/k7/game_watch.hpp"
#include "app_profile/k7/korvash_profile.hpp"
#include "platform/path_text.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

Result<> launch_elevated(platform::ProcessLauncher& launcher, RunningGames& games, const fs::path& game_exe,
                         const fs::path& game_dir, const std::string& profile_id, GameExitCallback on_exit) {
  spdlog::info("Game requires elevation, re-launching with runas...");
  // The shell takes both paths as Unicode text.
  if (!platform::path_text(game_exe)) return fail("Invalid game path");
  if (!platform::path_text(game_dir)) return fail("Invalid game folder path");

  auto started = launcher.start_game_elevated(game_exe, game_dir);
  if (!started) {
    return fail(fmt::format("Failed to launch the game with elevation (Windows error {}).", started.error()));
  }
  // The elevated start gives a handle rather than an id, so the entry is keyed by the handle.
  const GameProcess entry = Handle{started->handle()};
  return record_and_watch(launcher, games, profile_id, std::move(*started), entry, std::move(on_exit));
}

}  // namespace

// On every failure nothing is recorded and the callback is dropped unrun; a written autoexec.cfg stays.
Result<> KorvashProfile::launch(const std::string& profile_id, GameExitCallback on_exit) const {
  const auto game_exe = game_exe_path();
  const auto folder = game_dir();
  // A failed write stops the launch before any process is started.
  if (auto written = write_autoexec(folder); !written) return written;
  spdlog::info("Launching game from: {}", game_exe.string());

  auto& launcher = *services_.launcher;
  auto& games = *services_.running_games;
  auto started = launcher.start_game(game_exe, folder);
  if (started) {
    const GameProcess entry = Pid{started->id()};
    return record_and_watch(launcher, games, profile_id, std::move(*started), entry, std::move(on_exit));
  }
  // Only the elevation-required code gets a second attempt; any other error ends the launch with
  // the launcher's own text.
  if (started.error().code == platform::kElevationRequired) {
    return launch_elevated(launcher, games, game_exe, folder, profile_id, std::move(on_exit));
  }
  return fail("Failed to launch game: " + started.error().text);
}

}  // namespace korvash::k7
