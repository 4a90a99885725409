#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace korvash {

// The SHA-256 of the file's bytes as 64 lower-case hexadecimal digits, read in blocks of 8192 bytes.
Result<std::string> sha256_file_hex(const std::filesystem::path& path);

// The command: `sha256_file_hex` of any file the page names. Takes no lock.
Result<std::string> hash_file(std::string path);

}  // namespace korvash
