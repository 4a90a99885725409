#pragma once

#include <cstdio>
#include <expected>
#include <filesystem>
#include <memory>
#include <system_error>

namespace korvash {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// An open file, closed when dropped. Reads and writes go straight to the system: the stream keeps no
// buffer of its own.
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens an existing file for reading only: nothing is created or truncated, and others may still read,
// write and delete it.
std::expected<File, std::error_code> open_file_for_read(const std::filesystem::path& path);

// Creates the file, or empties an existing one, for writing.
std::expected<File, std::error_code> create_file_for_write(const std::filesystem::path& path);

// Closes the file and reports what the system says about the data still on its way to it.
std::error_code close_file(File file);

}  // namespace korvash
