#include "main/game_commands.hpp"

#include "core/running_games.hpp"
#include "main/profile_resolution.hpp"
#include "utils/core_events.hpp"

namespace korvash {
namespace {

// Runs with the start marked, without the registry locked: resolving the profile takes the state's lock.
Result<> start_marked(const State& state, Services& services, AppHandlePtr app, std::string app_name,
                      const std::string& profile) {
  auto resolved = get_profile(state, services, std::move(app_name), profile);
  if (!resolved) return fail(std::move(resolved.error()));
  auto launched = (*resolved)->launch(profile, on_game_exit(services.running_games, std::move(app), profile));
  if (!launched) services.running_games->forget(profile);
  return launched;
}

}  // namespace

Result<bool> is_game_running(Services& services, std::string profile) {
  return services.running_games->find(profile).has_value();
}

Result<> launch(const State& state, Services& services, AppHandlePtr app, std::string app_name,
                std::string profile) {
  RunningGames& games = *services.running_games;
  if (!games.begin_start(profile)) return fail("This client is already running.");
  auto launched = start_marked(state, services, std::move(app), std::move(app_name), profile);
  games.end_start(profile);
  return launched;
}

Result<> stop_game(Services& services, std::string profile) {
  if (!services.running_games->stop(profile)) return fail("No game process to stop.");
  return {};
}

GameExitCallback on_game_exit(std::shared_ptr<RunningGames> games, AppHandlePtr app, std::string profile) {
  return [games = std::move(games), app = std::move(app), profile = std::move(profile)] {
    // Removed before the event, so a page that asks on `game-exited` finds the edition stopped.
    games->forget(profile);
    app->emit(kGameExitedEvent.name, profile);
  };
}

}  // namespace korvash
