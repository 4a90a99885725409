#pragma once

#include <string_view>

#include "app_profile/blocking_pool.hpp"
#include "app_profile/k7/pub_key.hpp"
#include "core/task_runtime.hpp"
#include "platform/process_launcher.hpp"

namespace korvash::k7 {

// What the profile takes from the system besides files and the network: how installers are run, the
// threads that wait for them, and the key archives are checked with. The defaults are the real ones;
// tests hand in their own.
struct ProfileServices {
  platform::ProcessLauncher* launcher = &platform::system_process_launcher();
  TaskRuntime* blocking_pool = &korvash::blocking_pool();
  std::string_view public_key = PUB_KEY;
};

}  // namespace korvash::k7
