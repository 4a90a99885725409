#pragma once

#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace korvash {

// The file's whole content, read as it is. A folder opens but fails to read.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path);

// The rest of an open file, from where it stands to its end.
std::expected<std::string, std::error_code> read_whole_file(std::FILE* file);

}  // namespace korvash
