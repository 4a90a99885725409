#include "app_profile/k7/game_watch.hpp"

#include <memory>
#include <utility>

namespace korvash::k7 {
namespace {

struct Watch {
  platform::StartedProcess process;
  GameExitCallback on_exit;
};

// The callback runs, and is gone, before the process is released: the entry it removes never outlives
// the handle or the reserved id it names.
void wait_for_game_exit(Watch& watch) {
  watch.process.wait_for_exit();
  auto on_exit = std::move(watch.on_exit);
  if (on_exit) on_exit();
}

}  // namespace

Result<> record_and_watch(platform::ProcessLauncher& launcher, RunningGames& games,
                          const std::string& profile_id, platform::StartedProcess process, GameProcess entry,
                          GameExitCallback on_exit) {
  auto watch = std::make_shared<Watch>(std::move(process), std::move(on_exit));
  // Recorded before the watcher exists, so the callback's removal can never come first.
  games.record(profile_id, entry);
  auto watching = launcher.start_watcher([watch] { wait_for_game_exit(*watch); });
  if (watching) return {};

  // A game nobody watches would stay registered for ever.
  games.forget(profile_id);
  end_game_process(entry);
  watch->process.wait_for_exit();
  return fail("Failed to launch game: " + watching.error());
}

}  // namespace korvash::k7
