#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvash::platform {

// A path as UTF-8 text; none when it is not valid Unicode.
std::optional<std::string> path_text(const std::filesystem::path& path);

// A path as UTF-8 text, every part that is not valid Unicode replaced by U+FFFD.
std::string path_text_lossy(const std::filesystem::path& path);

}  // namespace korvash::platform
