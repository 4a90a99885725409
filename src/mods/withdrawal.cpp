#include "mods/withdrawal.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "mods/kept_originals.hpp"
#include "mods/mod_manifest_file.hpp"
#include "mods/move_aside_backup.hpp"
#include "platform/os_error.hpp"

namespace korvash {

std::vector<InstalledModFile> manifest_files(const std::filesystem::path& mods_folder,
                                             std::string_view mod_id) {
  auto manifest = load_manifest_or_default(mods_folder);
  auto mod = std::ranges::find(manifest.mods, mod_id, &InstalledMod::id);
  if (mod == manifest.mods.end()) return {};
  return std::move(mod->files);
}

DeployedFrom recorded(const InstalledModFile& file) {
  return {.size = file.size, .hash = file.hash};
}

Result<> remove_all_or_nothing(FileOps& ops, const std::filesystem::path& folder,
                               const std::vector<std::string>& names) {
  MoveAsideBackup backup(ops, folder);
  for (const auto& name : names) {
    if (auto error = backup.move_aside(name)) return fail(removal_failure(name, error));
  }
  backup.discard();
  KeptOriginals originals(ops, folder);
  for (const auto& name : names) originals.put_back(name);
  return {};
}

std::string removal_failure(const std::string& name, const std::error_code& error) {
  return fmt::format(
      "Cannot remove '{}': the file is locked by another process.\nClose the game and try again.\n{}", name,
      platform::os_error_text(error));
}

}  // namespace korvash
