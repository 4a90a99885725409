#pragma once

#include <filesystem>
#include <string>

#include "app_profile/app_profile.hpp"
#include "base/result.hpp"
#include "core/state.hpp"
#include "main/services.hpp"

namespace korvash {

// An edition's default install folder inside the local application data folder. An id the launcher
// does not know gets a folder of its own name.
std::filesystem::path default_install_folder(const LauncherState& state, const std::string& profile_id);

// An edition's install folder: the location stored for it when that is set and not empty (taken as it
// is, without any check), else its default folder.
std::filesystem::path install_folder(const LauncherState& state, const std::string& profile_id);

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
