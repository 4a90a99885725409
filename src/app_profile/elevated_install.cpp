#include "app_profile/elevated_install.hpp"

#include <fmt/format.h>

#include <exception>
#include <future>

#include "base/windows_command_line.hpp"
#include "platform/executable_path.hpp"
#include "platform/path_text.hpp"

namespace korvash {
namespace {

// Each text goes between double quotes, escaped where it holds a quote or ends in a backslash, so the
// second copy reads back exactly what was meant.
std::string hidden_install_parameters(const std::string& installer, const std::string& arguments) {
  return fmt::format("--hidden-install {} {}", quote_windows_argument(installer),
                     quote_windows_argument(arguments));
}

}  // namespace

Result<> run_elevated_hidden_install(platform::ProcessLauncher& launcher, const std::string& installer,
                                     const std::string& arguments) {
  const auto exe = platform::current_executable_path();
  if (!exe) return fail(fmt::format("Failed to get current exe path: {}", exe.error()));
  const auto exe_text = platform::path_text(*exe);
  if (!exe_text) return fail("Failed to convert current exe path to string");

  const auto run = launcher.run_elevated(*exe_text, hidden_install_parameters(installer, arguments),
                                         platform::WindowMode::hidden);
  if (!run) {
    if (run.error() == platform::kElevationDeclined)
      return fail("Installation was cancelled — administrator permission is required to install.");
    return fail(fmt::format("Failed to launch with elevation (Windows error {}).\nPath: {}\nArgs: {}",
                            run.error(), installer, arguments));
  }
  if (run->value_or(0) != 0) {
    return fail(
        fmt::format("Installer exited with error code {}.\nPath: {}\nArgs: {}", **run, installer, arguments));
  }
  return {};
}

Result<> run_elevated_installer_task(platform::ProcessLauncher& launcher, TaskRuntime& pool,
                                     const std::filesystem::path& installer, const std::string& arguments) {
  const auto installer_text = platform::path_text(installer);
  if (!installer_text) return fail("Invalid path");

  // The texts stay with the caller, who waits; the promise goes with the job, which may still be setting
  // it when the caller wakes.
  std::promise<Result<>> outcome;
  auto outcome_ready = outcome.get_future();
  pool.spawn([&launcher, &installer_text, &arguments, outcome = std::move(outcome)]() mutable {
    // An exception left to end this thread would end the whole program; the caller hears of it instead.
    try {
      outcome.set_value(run_elevated_hidden_install(launcher, *installer_text, arguments));
    } catch (const std::exception& error) {
      outcome.set_value(fail(fmt::format("Task join error: {}", error.what())));
    }
  });
  return outcome_ready.get();
}

}  // namespace korvash
