#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvash::tools {

// The path a request path ("/a/b.txt") names below `folder`: never above it, never a hidden name (one
// that starts with a dot, such as a folder being written). Whether a file is there is the caller's to see.
std::optional<std::filesystem::path> served_path(const std::filesystem::path& folder,
                                                 std::string_view request_path);

// The Content-Type a served file is sent with, by its extension.
std::string_view content_type_of(const std::filesystem::path& file);

}  // namespace korvash::tools
