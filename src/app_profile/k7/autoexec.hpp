#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace korvash::k7 {

// What the launcher writes into the game's autoexec.cfg before every start: the launcher keeps the game
// up to date, so the game must not look for updates itself.
inline constexpr std::string_view kAutoexecContent = "set upd_checkForUpdates false\n";

std::filesystem::path autoexec_path(const std::filesystem::path& game_dir);

// Creates the game's data folder if needed and replaces autoexec.cfg's whole content.
Result<> write_autoexec(const std::filesystem::path& game_dir);

}  // namespace korvash::k7
