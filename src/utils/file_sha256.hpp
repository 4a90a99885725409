#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace korvash {

// The SHA-256 of the file's bytes as 64 lower-case hexadecimal digits.
Result<std::string> file_sha256(const std::filesystem::path& path);

}  // namespace korvash
