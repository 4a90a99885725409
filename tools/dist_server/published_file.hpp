#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace korvash::dist {

// One file of an edition: its path in the manifest (folders split by "/") and where its bytes are.
struct PublishedFile {
  std::string name;
  std::filesystem::path source;
};

// Every file below `game_folder`, sorted by name. The folder's own manifest.json is the launcher's record
// of an install, not a game file, and is left out. Links, special files and names the launcher would
// refuse or read differently (a backslash separates folders there) make the folder unpublishable.
Result<std::vector<PublishedFile>> list_game_files(const std::filesystem::path& game_folder);

}  // namespace korvash::dist
