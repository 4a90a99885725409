#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// The edition's mods folder, "mods/<profile>" in the launcher's folder, created with its missing
// parents on every call. Refuses a profile id that is not a plain folder name, before anything is made.
Result<std::filesystem::path> mods_folder_for_profile(const LauncherState& state, FileOps& ops,
                                                      std::string_view profile);

// The edition's game folder: "game" inside the stored location of the profile when that is set and not
// empty, else inside the edition's default folder ("Korvash CE" for an id the launcher does not know).
// Nothing is created or tested.
std::filesystem::path game_folder_for_profile(const LauncherState& state, const std::string& profile);

// The folders a mod command works in.
struct ModFolders {
  std::filesystem::path mods;     // the edition's mods folder, created
  std::filesystem::path staging;  // the mod's staging folder inside it, neither created nor tested
};

// Checks that `init` has run and that both ids are plain names, then creates the mods folder. A mod
// command checks every other value from the page before it calls this, so a refused value leaves the
// disk untouched.
Result<ModFolders> resolve_mod_folders(const LauncherState& state, FileOps& ops, std::string_view profile,
                                       std::string_view mod_id);

}  // namespace korvash
