#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "framework/app_config.hpp"
#include "framework/http/http_client.hpp"
#include "framework/updater/update_feed.hpp"

namespace korvash::framework {

// The launcher's self-updater: reads the update feed through the page's scoped HTTP client, remembers
// the update it offers when that is newer than the running version, and installs it into the per-user
// installation the program runs from: downloaded into a temporary folder there, its signature verified
// before anything is unpacked, then switched in (see PackageInstall). The package itself may come from
// any https host (a download network, say), since its signature is what is trusted; it comes through a
// client of the updater's own, whose thread also verifies and unpacks, so nothing else waits on it.
class Updater {
 public:
  using CheckDone = std::move_only_function<void(Result<std::optional<UpdateSummary>>)>;
  using InstallDone = std::move_only_function<void(Result<>)>;

  // `program_file`: the real path of the running program, which tells the installation.
  Updater(UpdaterConfig config, std::string running_version, std::filesystem::path program_file,
          HttpClient& http);

  // Reads the feed: the newer update it offers, or none.
  void check(CheckDone done);
  // Installs the update the last check found.
  void install(InstallDone done);
  // The program to start after an install, once one has switched in a new version.
  std::optional<std::filesystem::path> installed_program() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  HttpClient& http_;
  HttpClient packages_{HttpScope::any_secure_host()};
};

}  // namespace korvash::framework
