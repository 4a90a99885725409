#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvash::k7 {

// Works out the installed game's version from the installation itself, trying in turn the version
// resource of `game_exe`, a scan of the first 8 MiB of its bytes for a dotted version number, and the
// first lines of the game's console.log under `documents_dir` (none when the Documents folder is
// unknown). Each attempt and its outcome is written to the standard output. Nothing when no method
// finds a version; a method that fails only makes the next one run.
std::optional<std::string> detect_version(const std::filesystem::path& game_exe,
                                          const std::optional<std::filesystem::path>& documents_dir);

}  // namespace korvash::k7
