#pragma once

#include <string_view>

#include "app_profile/k7/pub_key.hpp"
#include "core/running_games.hpp"
#include "core/task_runtime.hpp"
#include "platform/process_launcher.hpp"

namespace korvash::k7 {

// What the profile takes from the system besides files and the network: how installers and games are
// started, the threads that wait for installers, the registry that launched games go into, and the key
// archives are checked with. The launcher hands in its own pool and registry, and only installs and
// launches use them; the other defaults are the real ones. Tests hand in their own.
struct ProfileServices {
  platform::ProcessLauncher* launcher = &platform::system_process_launcher();
  TaskRuntime* blocking_pool = nullptr;
  RunningGames* running_games = nullptr;
  std::string_view public_key = PUB_KEY;
};

}  // namespace korvash::k7
