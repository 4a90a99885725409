#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace korvash {

// The file's whole content. A folder opens but fails to read.
std::expected<std::string, std::error_code> read_file_content(const std::filesystem::path& path);

// Gives the file new content in one step: the bytes go to a new file beside it, which is then renamed
// over it, so a reader finds the old content or the new one whole, and a failure leaves the old.
std::error_code replace_file_content(const std::filesystem::path& target, std::string_view bytes);

}  // namespace korvash
