#pragma once

#include "base/result.hpp"
#include "framework/app_config.hpp"

namespace korvash::framework {

struct RunOptions {
  // Lets WebKitWebDriver drive the main window.
  bool automation = false;
};

// Builds the application from `config` and runs its event loop on the calling thread, which becomes
// the user-interface thread. A second start of the program hands over to the running instance and
// returns 0 at once, without a window or tray. Returns the exit code, or why the application could
// not be built or run.
Result<int> run_application(const AppConfig& config, Handlers handlers, RunOptions options);

}  // namespace korvash::framework
