#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "base/result.hpp"
#include "mods/deploy_record.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// What withdrawing a mod's copies and a map's files have in common.

// Which of the record's entries a withdrawal is about.
using Chosen = std::function<bool(const DeployedFile&)>;

// Removes the files of `folder` that the record lists in `where` and `chosen` admits, those that are still
// as the launcher left them, all or nothing: each goes aside first, the record without those entries is
// stored, and only then are they deleted and the originals they had replaced put back. An entry whose
// file was changed or replaced since is dropped as well: that file is the player's now and stays. A
// failure names the file that could not be moved, or is the record's.
Result<> withdraw_recorded(FileOps& ops, const std::filesystem::path& mods_folder, DeployRecord record,
                           DeployFolder where, const std::filesystem::path& folder, const Chosen& chosen);

// The player's text for a file that could not be removed: the game holding it is the usual cause.
std::string removal_failure(const std::string& name, const std::error_code& error);

}  // namespace korvash
