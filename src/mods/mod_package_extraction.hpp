#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/state.hpp"
#include "mods/mod_manifest.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Turns a downloaded file in the mod's staging folder into the mod's staged files. An archive of the
// game's own kind (".k7z") and any file that is not a zip package stay as they are, as one file. A zip
// package is unpacked into the scratch folder "extracted" of the staging folder and its files are copied
// flat, under their own names, into the staging folder; the package and the scratch folder are then
// deleted. A package whose files would meet under one name, or take the name of the package or of the
// scratch folder, is refused before anything is written. A failure leaves the staging folder as it was.
// The state's lock is held only while the mods folder is resolved.
Result<std::vector<ExtractedFile>> extract_mod_package(const State& state, FileOps& ops, std::string profile,
                                                       std::string mod_id, std::string archive_filename);

}  // namespace korvash
