#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace korvash::platform {

// Creates a new, empty folder inside `parent` whose name is `prefix` followed by six characters nobody
// has taken.
std::expected<std::filesystem::path, std::error_code> create_unique_folder(
    const std::filesystem::path& parent, std::string_view prefix);

}  // namespace korvash::platform
