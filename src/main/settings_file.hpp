#pragma once

#include "base/result.hpp"
#include "core/state.hpp"

namespace korvash {

// The three writers of settings.json and the download folder. Each takes the state's fields, which the
// caller holds under the write lock (or owns alone).

// Writes the settings to settings.json in the launcher folder, replacing the file whole; refuses while
// the launcher folder is not known.
Result<> save_settings(const LauncherState& state);

// Sets `download_dir` from `download_location` and creates it with its missing parents.
Result<> create_download_dir(LauncherState& state);

// Puts the default settings in place and saves them; the defaults stay even when the save fails.
Result<> reset_settings(LauncherState& state);

// The place of settings.json.
std::filesystem::path settings_file_path(const LauncherState& state);

}  // namespace korvash
