#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "router.hpp"

namespace korvash::community {

// The launcher release the service offers: its version, its package for one platform and the package's
// minisign signature file.
struct LauncherRelease {
  std::string version;
  std::filesystem::path package;
  std::filesystem::path signature;
  std::string platform = "linux-x86_64";
};

// The launcher's update feed at /api/launcherupdates/latest: the release with its package's address
// below `base` and its signature's text, or 204 without content when none is offered; the package
// itself at /launcherupdates/<its file name>, streamed from the file. Fails when the signature cannot be
// read.
Result<> add_launcher_update_routes(Router& router, const std::optional<LauncherRelease>& release,
                                    const std::string& base);

}  // namespace korvash::community
