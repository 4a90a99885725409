#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "core/services.hpp"

namespace korvash {

// The commands that choose and report install folders, and those that ask an edition's profile about
// its folder.

// Records the download location (a null path keeps the current one), marks the launcher as set up,
// creates the folder and saves.
Result<> set_download_location(State& state, std::optional<std::string> path);

// Records an edition's install folder after checking that files can be written there; an empty path
// means the edition's default folder.
Result<> set_profile_location(State& state, std::string profile, std::string path);

// True only for a folder that can be listed and holds nothing, hidden files included.
Result<bool> is_dir_empty(std::string path);

Result<std::string> get_download_location(const State& state);

// The edition's chosen folder, else its default folder; never empty.
Result<std::string> get_profile_location(const State& state, std::string profile);

// True when the edition's game or its installed manifest is on disk.
Result<bool> exists(const State& state, Services& services, std::string app_name, std::string profile);

// Shows the edition's game folder in the file manager.
Result<> reveal_folder(const State& state, Services& services, std::string app_name, std::string profile);

// The edition's game folder as text.
Result<std::string> get_install_path(const State& state, Services& services, std::string app_name,
                                     std::string profile);

}  // namespace korvash
