#pragma once

#include <filesystem>
#include <system_error>

namespace korvash::platform {

// Copies a regular file's bytes inside the kernel: a reflink where the file system shares blocks
// between files, else copy_file_range, and a read and write loop only where neither is supported. The
// target is created with the source's permission bits, or truncated when it exists.
std::error_code kernel_copy_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace korvash::platform
