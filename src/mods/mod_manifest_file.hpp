#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "mods/mod_manifest.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// The place of an edition's mods.json in its mods folder.
std::filesystem::path mod_manifest_path(const std::filesystem::path& mods_folder);

// The manifest stored in the mods folder. A missing, unreadable or invalid file gives the default
// manifest (`ModManifest{}`: version 1, no mods, no ignored files); nothing is reported.
ModManifest load_manifest_or_default(const std::filesystem::path& mods_folder);

// Replaces mods.json in the mods folder with the manifest as given. The text goes to a new file in the
// same folder that is then renamed over mods.json, so a failed save leaves the previous file whole. A
// mods.json that cannot be read is moved aside first, never written over.
Result<> save_manifest_file(FileOps& ops, const std::filesystem::path& mods_folder,
                            const ModManifest& manifest);

// The commands: the edition's stored manifest (creating its mods folder), and storing one. Both hold
// the state's read lock for their whole run.
Result<ModManifest> load_mod_manifest(const State& state, FileOps& ops, std::string profile);
Result<> save_mod_manifest(const State& state, FileOps& ops, std::string profile, ModManifest manifest);

}  // namespace korvash
