#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/state.hpp"
#include "mods/mod_manifest.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Moves the named files of the edition's game folder into the mod's staging folder (created, or used
// with what it holds) and describes each staged copy. All or nothing: every name is checked first, then
// every file is copied and hashed, and only then are the originals taken out of the game folder; a
// failure on the way puts both folders back as they were. Holds the state's read lock for its whole run.
Result<std::vector<InstalledModFile>> import_mod_files(const State& state, FileOps& ops, std::string profile,
                                                       std::string mod_id,
                                                       std::vector<std::string> filenames);

}  // namespace korvash
