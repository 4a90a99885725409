#pragma once

#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Removes an installed mod or map completely: its files are withdrawn from the game folder first, and
// only then is its staging folder deleted. A failed withdrawal is the reply and keeps the staging
// folder; so is a failed deletion, after which what could not be deleted stays. The manifest is the
// front end's to change.
Result<> uninstall_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id);
Result<> uninstall_map(const State& state, FileOps& ops, std::string profile, std::string mod_id);

}  // namespace korvash
