#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// A map's files go into the game folder's "maps" folder under their own names, without a load order.

std::filesystem::path maps_folder_for_profile(const LauncherState& state, const std::string& profile);

// Copies every file of the map's staging folder into the maps folder, making it when missing; a file
// there that a copy replaces is kept and comes back when the map is withdrawn. A failure puts the maps
// folder back as it was.
Result<> enable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id);

// Removes the map's copies from the maps folder, all or nothing: the files that the launcher's record of
// deployed files lists for the map and that are as the launcher left them. Any other file stays,
// whatever its name or bytes.
Result<> disable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id);

// The same for a caller that holds the state's lock already.
Result<> withdraw_map(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id);

}  // namespace korvash
