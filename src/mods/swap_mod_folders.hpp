#pragma once

#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Exchanges the staging folders of two mod ids, so that a new version unpacked apart takes an installed
// version's place in one step, and can give it back. When only one of the folders exists it takes the
// other's name. All or nothing: a failure leaves both folders where they were. Holds the state's read
// lock for its whole run.
Result<> swap_mod_folders(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                          std::string other_mod_id);

}  // namespace korvash
