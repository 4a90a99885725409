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

// Removes the map's copies from the maps folder, all or nothing: files named like the staged ones, letter
// case aside, that still hold their bytes, or, with the staging folder gone, the size and digest of the
// map's entry in the edition's manifest. A player's file of such a name stays.
Result<> disable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id);

// The same for a caller that holds the state's lock already.
Result<> withdraw_map(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id);

}  // namespace korvash
