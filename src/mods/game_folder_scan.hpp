#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/state.hpp"
#include "mods/mod_manifest.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// The archives directly in the edition's game folder that look like mod archives ("resources…" ending
// with ".k7z", other than the base archive "resources0.k7z"), each with its digest and size. A missing
// game folder has none. Holds the state's read lock for its whole run.
Result<std::vector<ScannedModFile>> scan_game_mods(const State& state, std::string profile);

// The same files, less those the edition's manifest accounts for: any deployed or staged copy of an
// archive of one of its mods or maps, and every name its `ignoredFiles` lists (letter case aside).
Result<std::vector<UnknownModFile>> detect_unknown_mods(const State& state, FileOps& ops,
                                                        std::string profile);

}  // namespace korvash
