#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "core/task_runtime.hpp"
#include "platform/process_launcher.hpp"

namespace korvash {

// Runs `installer` with the argument text `arguments` with administrator rights and out of sight: a
// second copy of the launcher is started elevated as
// `<launcher> --hidden-install "<installer>" "<arguments>"`, runs the installer hidden and ends with its
// exit code. Blocks until that copy has ended, without a time limit; fails with the player's text when
// it could not start or the installer did not exit with 0.
Result<> run_elevated_hidden_install(platform::ProcessLauncher& launcher, const std::string& installer,
                                     const std::string& arguments);

// The same, run on a thread of `pool`, which is kept for blocking work; the caller waits for its outcome.
Result<> run_elevated_installer_task(platform::ProcessLauncher& launcher, TaskRuntime& pool,
                                     const std::filesystem::path& installer, const std::string& arguments);

}  // namespace korvash
