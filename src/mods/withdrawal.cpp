/*
 * Shared all-or-nothing withdrawal. Entries are picked out of a copy of the deploy record, and the
 * still-unchanged files are moved aside with a MoveAsideBackup. The trimmed record is saved, and
 * only then is the backup discarded and each original put back through KeptOriginals.
 */
#include "mods/withdrawal.hpp"

#include <fmt/format.h>

#include <vector>

#include "mods/kept_originals.hpp"
#include "mods/move_aside_backup.hpp"
#include "platform/os_error.hpp"

namespace korvash {

Result<> withdraw_recorded(FileOps& ops, const std::filesystem::path& mods_folder, DeployRecord record,
                           DeployFolder where, const std::filesystem::path& folder, const Chosen& chosen) {
  std::vector<std::string> copies;
  std::erase_if(record.files, [&](const DeployedFile& file) {
    if (file.folder != where || !chosen(file)) return false;
    if (stamp_of(folder / file.name) == file.stamp) copies.push_back(file.name);
    return true;
  });
  MoveAsideBackup backup(ops, folder);
  for (const auto& name : copies) {
    // Returns before the record is saved or the backup discarded, so the stored record still lists
    // every entry.
    if (auto error = backup.move_aside(name)) return fail(removal_failure(name, error));
  }
  if (auto saved = save_deploy_record(ops, mods_folder, record); !saved) return saved;
  backup.discard();
  KeptOriginals originals(ops, folder);
  for (const auto& name : copies) originals.put_back(name);
  return {};
}

std::string removal_failure(const std::string& name, const std::error_code& error) {
  return fmt::format(
      "Cannot remove '{}': the file is locked by another process.\nClose the game and try again.\n{}", name,
      platform::os_error_text(error));
}

}  // namespace korvash
