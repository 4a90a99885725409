#pragma once

#include <filesystem>

namespace korvash::k7 {

// Deletes the files that the install folder's manifest.json lists, then that manifest and the folders
// left empty. Files it does not list stay: the folder may be one the player uses for other things too.
// Without a readable, valid manifest nothing is deleted. Listed paths that could reach outside the
// folder are skipped. Every failure to delete is ignored.
void remove_previous_install(const std::filesystem::path& install_path);

}  // namespace korvash::k7
