#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace korvash {

// Whether the path's metadata can be read (links followed): any kind of entry counts.
bool path_exists(const std::filesystem::path& path);

// The names of the regular files in `folder` (links followed), in the order the system lists them.
// Entries that cannot be read and names that are not valid UTF-8 are left out; sub-folders are not
// entered. The error is that of opening the folder.
std::expected<std::vector<std::string>, std::error_code> list_file_names(const std::filesystem::path& folder);

}  // namespace korvash
