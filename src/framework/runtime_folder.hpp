#pragma once

#include <filesystem>
#include <string_view>

#include "platform/result.hpp"

namespace korvash::framework {

// Where the program keeps its lock, its socket and other files of one login: $XDG_RUNTIME_DIR or,
// without it, the folder "<app id>-<uid>" in $TMPDIR (default /tmp), made private to the user. A folder
// there that is not the user's own and closed to others is refused, since another user could then
// intercept the program's socket.
Result<std::filesystem::path> runtime_folder(std::string_view app_id);

}  // namespace korvash::framework
