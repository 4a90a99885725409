#pragma once

#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Removes every game-folder copy of the mod's archives and ".xml" files, all or nothing: the files go
// aside first and are deleted only once every one of them could be moved; the game's originals that
// copies replaced come back. A copy is a file that the launcher's record of deployed files lists for the
// mod and that is as the launcher left it; any other file stays, whatever its name or bytes.
Result<> disable_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id);

// The same for a caller that holds the state's lock already.
Result<> withdraw_mod(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id);

// Removes the game-folder copies of one of the mod's files, as the record lists them: an archive under
// any of its load-order names, any other file under its own name, and puts back the game's originals
// they had replaced. Copies removed before a failure stay removed.
Result<> disable_mod_file(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                          std::string filename);

}  // namespace korvash
