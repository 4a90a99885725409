#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Copies the mod's staged ".k7z" and ".xml" files into the game folder, archives under their load-order
// names. `filenames`, when given, admits only the files it names (letter case aside). Replies the names
// of the ".xml" files that replaced files already in the game folder; a game file that a copy replaces
// is kept and comes back when the copy is withdrawn (`KeptOriginals`). The copies go into the launcher's
// record of deployed files (`RecordedDeployment`). A failure puts the game folder back as it was.
Result<std::vector<std::string>> enable_mod(const State& state, FileOps& ops, std::string profile,
                                            std::string mod_id, std::uint32_t load_order,
                                            std::optional<std::vector<std::string>> filenames);

// Copies one staged file of any kind into the game folder, keeping a game file it replaces as
// `enable_mod` does; replies the file's name when it replaced a non-archive file already there, else
// nothing.
Result<std::vector<std::string>> enable_mod_file(const State& state, FileOps& ops, std::string profile,
                                                 std::string mod_id, std::string filename,
                                                 std::uint32_t load_order);

}  // namespace korvash
