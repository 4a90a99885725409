#pragma once

#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "utils/app_handle.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Downloads one file of a mod into its staging folder, with `progress_info` events and the shared
// cancel flag, and replies the file's full path. The state's lock is held only to clear the flag and
// resolve the mods folder. Until the download is complete the file is written under a temporary name,
// so that the staging folder never holds a partial file; every failure removes it.
Result<std::string> download_mod_file(AppHandlePtr app, const State& state, FileOps& ops, std::string profile,
                                      std::string mod_id, std::string url, std::string filename);

}  // namespace korvash
