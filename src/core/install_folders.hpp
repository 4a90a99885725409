#pragma once

#include <filesystem>
#include <string>

#include "core/state.hpp"

namespace korvash {

// An edition's default install folder inside the local application data folder. An id the launcher
// does not know gets a folder of its own name.
std::filesystem::path default_install_folder(const LauncherState& state, const std::string& profile_id);

// An edition's install folder: the location stored for it when that is set and not empty (taken as it
// is, without any check), else its default folder.
std::filesystem::path install_folder(const LauncherState& state, const std::string& profile_id);

}  // namespace korvash
