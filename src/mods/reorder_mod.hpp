#pragma once

#include <cstdint>
#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Renames the game-folder copies of the mod's archives from one load order's names to another's, all or
// nothing. A copy under neither of the old names is skipped.
Result<> reorder_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                     std::uint32_t old_load_order, std::uint32_t new_load_order);

// Renames the game-folder copies of the mod's archives back to their staged names, all or nothing.
Result<> restore_mod_filenames(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                               std::uint32_t load_order);

}  // namespace korvash
