#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// The commands that name, show and delete an edition's mod folders. Each holds the state's read lock
// for its whole run.

// The edition's mods folder, created.
Result<std::string> get_mods_dir(const State& state, FileOps& ops, std::string profile);

// The edition's game folder, neither created nor tested.
Result<std::string> get_game_folder_path(const State& state, std::string profile);

// The mod's staging folder; the mods folder is created, the staging folder is not.
Result<std::string> get_mod_folder_path(const State& state, FileOps& ops, std::string profile,
                                        std::string mod_id);

// Shows the mod's staging folder, or with no mod id the mods folder, in the file manager.
Result<> reveal_mod_folder(const State& state, FileOps& ops, std::string profile,
                           std::optional<std::string> mod_id);

// Deletes the mod's staging folder with everything in it; no staging folder is no error. The files the
// launcher's record lists for the mod are the player's from then on: the record forgets them first.
Result<> delete_mod_files(const State& state, FileOps& ops, std::string profile, std::string mod_id);

}  // namespace korvash
