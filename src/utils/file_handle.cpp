#include "utils/file_handle.hpp"

#include <cerrno>

#include "platform/os_error.hpp"

namespace korvash {
namespace {

// "e" keeps the descriptor from leaking into the games and installers the launcher starts.
std::expected<File, std::error_code> open_unbuffered(const std::filesystem::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) return std::unexpected(platform::last_os_error());
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  return file;
}

}  // namespace

std::expected<File, std::error_code> open_file_for_read(const std::filesystem::path& path) {
  return open_unbuffered(path, "rbe");
}

std::expected<File, std::error_code> create_file_for_write(const std::filesystem::path& path) {
  return open_unbuffered(path, "wbe");
}

std::error_code close_file(File file) {
  if (!file) return {};
  if (std::fclose(file.release()) != 0) return platform::last_os_error();
  return {};
}

}  // namespace korvash
