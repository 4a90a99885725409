#pragma once

#include <filesystem>
#include <string>

#include "core/state.hpp"
#include "mods/deploy_record.hpp"

namespace korvash {

// The edition's record of deployed files. When none can be read (the first start of a launcher that
// keeps one, or a damaged file), it is rebuilt from what an earlier launcher left by the only means it
// had: a file of the game folder or the maps folder counts as a mod's copy when it is named like one of
// the mod's files and holds its staged bytes, or, with the staging folder gone, the size and digest that
// mods.json gives the file. The game's base archive never counts. The rebuilt record is stored with the
// next change, after which bytes decide nothing.
DeployRecord load_deploy_record(const LauncherState& state, const std::string& profile,
                                const std::filesystem::path& mods_folder);

}  // namespace korvash
