/*
 * Writes new content to a temporary file and renames it over the target, removing the temporary
 * file again when the rename fails.
 */
#include "mods/file_content.hpp"

#include "utils/file_ops.hpp"

namespace korvash {

std::error_code replace_file_content(FileOps& ops, const std::filesystem::path& target,
                                     std::string_view bytes) {
  auto temporary = ops.write_temporary_file(target, bytes);
  if (!temporary) return temporary.error();
  if (auto error = ops.rename_replacing(*temporary, target)) {
    ops.remove(*temporary);
    return error;
  }
  return {};
}

}  // namespace korvash
