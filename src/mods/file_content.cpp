#include "mods/file_content.hpp"

#include <cerrno>
#include <cstdio>

#include "mods/file_ops.hpp"
#include "utils/file_handle.hpp"

namespace korvash {

std::expected<std::string, std::error_code> read_file_content(const std::filesystem::path& path) {
  auto file = open_file_for_read(path);
  if (!file) return std::unexpected(file.error());
  std::string content;
  char block[16384];
  std::size_t read = 0;
  while ((read = std::fread(block, 1, sizeof block, file->get())) > 0) content.append(block, read);
  if (std::ferror(file->get())) return std::unexpected(std::error_code(errno, std::system_category()));
  return content;
}

std::error_code replace_file_content(const std::filesystem::path& target, std::string_view bytes) {
  auto& ops = file_ops();
  auto temporary = ops.write_temporary_file(target, bytes);
  if (!temporary) return temporary.error();
  if (auto error = ops.rename_replacing(*temporary, target)) {
    ops.remove(*temporary);
    return error;
  }
  return {};
}

}  // namespace korvash
