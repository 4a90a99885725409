#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace korvash::framework {

// Where the program keeps its lock, its socket and other files of one login: $XDG_RUNTIME_DIR or,
// without it, a folder that mkdtemp makes in $TMPDIR (default /tmp), whose name nobody can take first.
// Later starts find that folder again through the marker "runtime-folder" in the program's folder in
// the user's data folder, where only this user can write; they make a new one when it is gone. A
// marker or a folder that is not this user's alone (a folder not of mode 0700) is refused, since
// another user could then intercept the program's socket.
Result<std::filesystem::path> runtime_folder(std::string_view app_id);

}  // namespace korvash::framework
