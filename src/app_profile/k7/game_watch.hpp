#pragma once

#include <string>

#include "app_profile/app_profile.hpp"
#include "core/running_games.hpp"
#include "platform/process_launcher.hpp"

namespace korvash::k7 {

// Records a started game in `games` under `profile_id` as `entry`, then hands the process and
// `on_exit` to a watcher thread of its own, which runs `on_exit` once when the game has ended and only
// then releases the process. When no watcher can be started the game is ended, its entry removed and
// `on_exit` dropped unrun.
Result<> record_and_watch(platform::ProcessLauncher& launcher, RunningGames& games,
                          const std::string& profile_id, platform::StartedProcess process, GameProcess entry,
                          GameExitCallback on_exit);

}  // namespace korvash::k7
