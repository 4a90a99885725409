#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/result.hpp"
#include "mods/deployed_copy.hpp"
#include "utils/file_ops.hpp"
#include "mods/mod_manifest.hpp"

namespace korvash {

// What withdrawing a mod's copies and a map's files have in common.

// The files that the edition's manifest lists for the mod whose id is exactly `mod_id`; none when it
// lists no such mod.
std::vector<InstalledModFile> manifest_files(const std::filesystem::path& mods_folder,
                                             std::string_view mod_id);

// What a file of the manifest's record was deployed from, when its staging folder is gone.
DeployedFrom recorded(const InstalledModFile& file);

// Removes the named files of `folder`, all or nothing: each goes aside first, and all are deleted only
// once every one of them could be moved; then the originals they had replaced come back. A failure
// names the file that could not be moved.
Result<> remove_all_or_nothing(FileOps& ops, const std::filesystem::path& folder,
                               const std::vector<std::string>& names);

// The player's text for a file that could not be removed: the game holding it is the usual cause.
std::string removal_failure(const std::string& name, const std::error_code& error);

}  // namespace korvash
