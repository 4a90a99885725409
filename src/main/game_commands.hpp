#pragma once

#include <string>

#include "app_profile/app_profile.hpp"
#include "base/result.hpp"
#include "core/state.hpp"
#include "core/services.hpp"
#include "utils/app_handle.hpp"

namespace korvash {

// The commands around the games the launcher runs, kept in the services' registry of running games.

// True when the launcher started a game of the edition and it has not ended yet.
Result<bool> is_game_running(Services& services, std::string profile);

// Starts the edition's game and returns once it runs; refuses an edition that runs or is being started.
// When the game ends, `game-exited` is sent with the profile id.
Result<> launch(const State& state, Services& services, AppHandlePtr app, std::string app_name,
                std::string profile);

// Ends the edition's game and the processes it started; its entry is gone at once, `game-exited`
// follows when the game has ended.
Result<> stop_game(Services& services, std::string profile);

// What a launched game's watcher runs once the game has ended: removes the edition's entry from `games`,
// then sends `game-exited` with the profile id.
GameExitCallback on_game_exit(std::shared_ptr<RunningGames> games, AppHandlePtr app, std::string profile);

}  // namespace korvash
