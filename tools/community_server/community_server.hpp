#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "failure_switches.hpp"
#include "launcher_updates.hpp"
#include "loopback_server.hpp"
#include "time_text.hpp"

namespace korvash::community {

inline constexpr Seconds default_token_lifetime = 15 * 60;

struct ServeOptions {
  std::filesystem::path data_folder;
  int port = 0;  // 0: any free port
  std::string bind_address = tools::loopback_address;
  Seconds token_lifetime = default_token_lifetime;
  std::optional<std::filesystem::path> signing_key_file;  // else a random key for this run
  std::optional<std::filesystem::path> outbox;            // else outbox/ in the data folder
  std::vector<FailureRule> failures;
  std::optional<LauncherRelease> launcher_release;  // else the update feed offers none
};

// Loads the data folder, prints the base address as the first line of the standard output and serves
// the community web service on loopback until SIGINT or SIGTERM.
Result<> serve_community(const ServeOptions& options);

}  // namespace korvash::community
