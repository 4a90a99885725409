/*
 * Reads a whole file into a string. The path overload opens the file with open_file_for_read and
 * passes the handle to the stream overload. The stream overload appends 64 KiB blocks until fread
 * returns nothing.
 */
#include "utils/whole_file.hpp"

#include <cerrno>

#include "utils/file_handle.hpp"

namespace korvash {

std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path) {
  auto file = open_file_for_read(path);
  if (!file) return std::unexpected(file.error());
  return read_whole_file(file->get());
}

std::expected<std::string, std::error_code> read_whole_file(std::FILE* file) {
  std::string content;
  char block[64 * 1024];
  std::size_t count = 0;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) content.append(block, count);
  // fread returns 0 both at end of file and on a read error, so ferror tells the two apart. On an
  // error, the bytes already appended are dropped and errno is reported.
  if (std::ferror(file) != 0) return std::unexpected(std::error_code(errno, std::system_category()));
  return content;
}

}  // namespace korvash
