#pragma once

#include <filesystem>
#include <string>

#include "app_profile/app_profile.hpp"
#include "base/result.hpp"
#include "core/install_folders.hpp"
#include "core/services.hpp"
#include "core/state.hpp"

namespace korvash {

// The Korvash profile of an edition, built from the state's folders without looking at the disk. Without
// the launcher's services it can tell whether the edition is there and its version, and neither install
// nor launch it.
AppProfilePtr make_korvash_profile(const LauncherState& state, const std::string& profile_id,
                                   Services* services = nullptr);

// The profile of the game `app_name` for the edition `profile`, which must be a plain folder name, once
// `init` has fixed the folders. Holds the state's read lock only while the folders are copied: the
// profile stays valid on its own.
Result<AppProfilePtr> get_profile(const State& state, Services& services, std::string app_name,
                                  std::string profile);

}  // namespace korvash
