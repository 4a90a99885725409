#pragma once

#include <filesystem>
#include <system_error>

namespace korvash::platform {

// Renames within one file system; an existing entry at `to` is never replaced (EEXIST).
std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames within one file system, replacing an existing file at `to` in one step.
std::error_code rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace korvash::platform
