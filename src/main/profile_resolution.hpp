#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "app_profile/app_profile.hpp"
#include "base/result.hpp"
#include "core/state.hpp"

namespace korvash {

// The profile ids of the editions the launcher knows, in the order it examines them.
inline constexpr std::array<std::string_view, 3> kEditionIds = {"latest", "beta", "legacy"};

// An edition's default install folder inside the local application data folder. An id the launcher
// does not know gets a folder of its own name.
std::filesystem::path default_install_folder(const LauncherState& state, const std::string& profile_id);

// An edition's install folder: the location stored for it when that is set and not empty (taken as it
// is, without any check), else its default folder.
std::filesystem::path install_folder(const LauncherState& state, const std::string& profile_id);

// The Korvash profile of an edition, built from the state's folders without looking at the disk.
AppProfilePtr make_korvash_profile(const LauncherState& state, const std::string& profile_id);

// The profile of the game `app_name` for the edition `profile`, which must be a plain folder name, once
// `init` has fixed the folders. Holds the state's read lock only while the folders are copied: the
// profile stays valid on its own.
Result<AppProfilePtr> get_profile(const State& state, std::string app_name, std::string profile);

}  // namespace korvash
