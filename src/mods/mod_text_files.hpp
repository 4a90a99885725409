#pragma once

#include <cstdint>
#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// The text of a staged mod file, which must be valid UTF-8.
Result<std::string> read_mod_file_content(const State& state, FileOps& ops, std::string profile,
                                          std::string mod_id, std::string filename);

// Gives a staged mod file new content, and its deployed copy too when the mod is enabled and the copy
// still holds the staged bytes; the launcher's record of deployed files, when it lists the copy,
// describes the rewritten one. Each file is replaced in one step, the copy first; when the staged file or
// the record then fails, the files get their earlier content back, so the three never disagree. Replies
// the staged file's new SHA-256.
Result<std::string> write_mod_file_content(const State& state, FileOps& ops, std::string profile,
                                           std::string mod_id, std::string filename, std::string content,
                                           std::uint32_t load_order, bool is_enabled);

}  // namespace korvash
