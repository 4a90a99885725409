#pragma once

#include <filesystem>

#include "platform/unique_fd.hpp"

namespace korvash::platform {

// What `path` names (a link itself, not what it points to), held open without reading it, so that it
// outlives the removal of its name. Holds nothing when the path cannot be opened.
UniqueFd hold_path(const std::filesystem::path& path);

}  // namespace korvash::platform
