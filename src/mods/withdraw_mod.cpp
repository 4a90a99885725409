/*
 * Takes a mod's deployed copies out of the game folder by filtering the deploy record. The
 * whole-mod path hands a filter to withdraw_recorded, which moves every chosen copy aside before
 * deleting any. The single-file path removes matching copies one at a time and saves the record on
 * a failure or at the end. Both resolve the mod's folders first and treat a missing game folder as
 * nothing to withdraw. disable_mod and disable_mod_file take the state's read lock themselves;
 * withdraw_mod expects its caller to hold it.
 */
#include "mods/withdraw_mod.hpp"

#include <filesystem>

#include "mods/adopted_deployments.hpp"
#include "mods/folder_listing.hpp"
#include "mods/kept_originals.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/name_case.hpp"
#include "mods/withdrawal.hpp"
#include "utils/plain_component.hpp"

namespace korvash {

Result<> withdraw_mod(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id) {
  auto folders = resolve_mod_folders(state, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(state, profile);
  // No game folder means no copies, so this succeeds without touching the record.
  if (!path_exists(game)) return {};
  // The kinds that deploying the whole mod copies; a single file of another kind goes by itself.
  return withdraw_recorded(ops, folders->mods, load_deploy_record(state, profile, folders->mods),
                           DeployFolder::game, game, [&](const DeployedFile& file) {
                             const auto lowered = lower_case(file.file);
                             return file.mod_id == mod_id &&
                                    (is_archive_name(lowered) || is_xml_name(lowered));
                           });
}

Result<> disable_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  // The read lock lives until the full expression ends, so it covers the whole withdrawal.
  return withdraw_mod(*state.read(), ops, profile, mod_id);
}

Result<> disable_mod_file(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                          std::string filename) {
  auto locked = state.read();
  // A rejected name fails before any folder is resolved or the record loaded.
  if (auto plain = check_plain_component(filename, "file name"); !plain) return fail(plain.error());
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(*locked, profile);
  if (!path_exists(game)) return {};
  auto record = load_deploy_record(*locked, profile, folders->mods);
  // An archive goes under any of its load-order names; any other file only under its own.
  const bool archive = is_archive_name(lower_case(filename));
  const auto chosen = [&](const DeployedFile& file) {
    return file.folder == DeployFolder::game && file.mod_id == mod_id &&
           (archive ? lower_case(file.file) == lower_case(filename) : file.name == filename);
  };
  KeptOriginals originals(ops, game);
  // Loops over a copy of the record's entries, because entries are erased from `record` inside the
  // loop.
  for (const auto& file : DeployRecord(record).files) {
    if (!chosen(file)) continue;
    // Only a file whose stamp still matches is deleted and its original restored; a changed file
    // stays, but its entry is dropped either way.
    if (stamp_of(game / file.name) == file.stamp) {
      if (auto error = ops.remove(game / file.name)) {
        // What went before stays removed, and the record says so.
        (void)save_deploy_record(ops, folders->mods, record);
        return fail(removal_failure(file.name, error));
      }
      originals.put_back(file.name);
    }
    record.erase(DeployFolder::game, file.name);
  }
  return save_deploy_record(ops, folders->mods, record);
}

}  // namespace korvash
