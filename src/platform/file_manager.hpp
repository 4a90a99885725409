#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace korvash::platform {

// Opens a file-manager window on the folder that holds `path`, with `path` selected. The error is the
// system's text.
Result<> reveal_in_file_manager(const std::filesystem::path& path);

// Opens `path` with the desktop's default program for it (for a folder, the file manager). The error is
// the system's text.
Result<> open_with_default_handler(const std::filesystem::path& path);

}  // namespace korvash::platform
