#include "main/game_commands.hpp"

#include "core/running_games.hpp"
#include "main/profile_resolution.hpp"

namespace korvash {
namespace {

// Runs with the start marked, without the registry locked: resolving the profile takes the state's lock.
Result<> start_marked(const State& state, AppHandlePtr app, std::string app_name,
                      const std::string& profile) {
  auto resolved = get_profile(state, std::move(app_name), profile);
  if (!resolved) return fail(std::move(resolved.error()));
  auto launched = (*resolved)->launch(profile, on_game_exit(std::move(app), profile));
  if (!launched) RUNNING_GAMES.forget(profile);
  return launched;
}

}  // namespace

Result<bool> is_game_running(std::string profile) {
  return RUNNING_GAMES.find(profile).has_value();
}

Result<> launch(const State& state, AppHandlePtr app, std::string app_name, std::string profile) {
  if (!RUNNING_GAMES.begin_start(profile)) return fail("This client is already running.");
  auto launched = start_marked(state, std::move(app), std::move(app_name), profile);
  RUNNING_GAMES.end_start(profile);
  return launched;
}

Result<> stop_game(std::string profile) {
  if (!RUNNING_GAMES.stop(profile)) return fail("No game process to stop.");
  return {};
}

GameExitCallback on_game_exit(AppHandlePtr app, std::string profile) {
  return [app = std::move(app), profile = std::move(profile)] {
    // Removed before the event, so a page that asks on `game-exited` finds the edition stopped.
    RUNNING_GAMES.forget(profile);
    app->emit("game-exited", profile);
  };
}

}  // namespace korvash
