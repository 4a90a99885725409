/*
 * Renames the game-folder copies of a mod's staged archives while holding the state read, choosing
 * each new name through a callback given the staged name. `reorder_mod` uses the new load order's
 * name, and `restore_mod_filenames` the staged name itself. Only copies the deploy record ties to
 * this mod and load order are touched. Each rename is mirrored in an updated record. When a rename
 * or the save of the record fails, every rename done so far is undone.
 */
#include "mods/reorder_mod.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "mods/adopted_deployments.hpp"
#include "mods/folder_listing.hpp"
#include "mods/load_order_names.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/name_case.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// The name a staged archive's copy is to have.
using TargetName = std::function<std::string(const std::string& staged_name)>;

// Archives are judged by the lower-cased name. When the staging folder cannot be listed, the list
// is empty and nothing is renamed.
std::vector<std::string> staged_archives(const fs::path& staging) {
  std::vector<std::string> archives;
  auto staged = list_file_names(staging);
  if (!staged) return archives;
  for (auto& name : *staged) {
    if (is_archive_name(lower_case(name))) archives.push_back(std::move(name));
  }
  return archives;
}

// The copy deployed for `load_order`, as the record has it: under its ordered name, else under the plain
// ordered name, and as the launcher left it; a player's file of such a name is not the mod's to rename.
const DeployedFile* deployed_archive_copy(const DeployRecord& record, const fs::path& game,
                                          const std::string& mod_id, const std::string& staged_name,
                                          std::uint32_t load_order) {
  // The ordered name is tried before the plain one, so when the record lists both, the ordered
  // copy is the one renamed.
  for (const auto& name :
       {ordered_file_name(staged_name, load_order), plain_ordered_file_name(staged_name, load_order)}) {
    if (const auto* copy = record.copy_of(DeployFolder::game, game, name, mod_id, staged_name)) return copy;
  }
  return nullptr;
}

std::string rename_failure(const fs::path& source, const fs::path& target, const std::error_code& error) {
  const auto source_name = platform::path_text_lossy(source.filename());
  // Renaming onto another file would destroy it without a word; the player decides what to keep.
  if (error == std::errc::file_exists) {
    return fmt::format(
        "Cannot rename '{}' to '{}': another file of that name is already in the game folder.\nMove or "
        "remove that file and try again.",
        source_name, platform::path_text_lossy(target.filename()));
  }
  // Every other error is reported as a lock, with the system's text for the error appended.
  return fmt::format(
      "Cannot rename '{}': the file is locked by another process.\nClose the game and try again.\n{}",
      source_name, platform::os_error_text(error));
}

Result<> rename_archive_copies(const State& state, FileOps& ops, const std::string& profile,
                               const std::string& mod_id, std::uint32_t load_order,
                               const TargetName& target_name) {
  auto locked = state.read();
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(*locked, profile);
  // No game folder means nothing is deployed there, which counts as success.
  if (!path_exists(game)) return {};
  const auto record = load_deploy_record(*locked, profile, folders->mods);
  // Changes go into a copy, so the lookups in the loop read the record as loaded, unaffected by
  // earlier renames in the same loop.
  auto updated = record;
  // Each rename done so far, as (target, source), for putting them back.
  std::vector<std::pair<fs::path, fs::path>> renamed;
  // Walks newest first, renaming each target back to its source; errors of these renames are
  // ignored.
  const auto undo = [&] {
    for (auto done = renamed.rbegin(); done != renamed.rend(); ++done)
      ops.rename_no_replace(done->first, done->second);
  };
  for (const auto& name : staged_archives(folders->staging)) {
    const auto* copy = deployed_archive_copy(record, game, mod_id, name, load_order);
    if (!copy) continue;
    auto moved = *copy;
    moved.name = target_name(name);
    // A copy whose name would not change is left alone, as when the old and new load orders give
    // the same ordered name.
    if (moved.name == copy->name) continue;
    auto source = game / copy->name;
    auto target = game / moved.name;
    if (auto error = ops.rename_no_replace(source, target)) {
      undo();
      return fail(rename_failure(source, target, error));
    }
    renamed.emplace_back(std::move(target), std::move(source));
    // The entry leaves under its old name and returns under the new one, with its other fields
    // kept.
    updated.erase(DeployFolder::game, copy->name);
    updated.put(std::move(moved));
  }
  // The record is saved once, after all renames. When saving fails, the files go back so that they
  // match the record as it was loaded.
  if (auto saved = save_deploy_record(ops, folders->mods, updated); !saved) {
    undo();
    return saved;
  }
  return {};
}

}  // namespace

Result<> reorder_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                     std::uint32_t old_load_order, std::uint32_t new_load_order) {
  // Copies are found under `old_load_order`'s names and take `new_load_order`'s ordered name.
  return rename_archive_copies(
      state, ops, profile, mod_id, old_load_order,
      [new_load_order](const std::string& name) { return ordered_file_name(name, new_load_order); });
}

Result<> restore_mod_filenames(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                               std::uint32_t load_order) {
  // The identity callback gives each copy its staged name back.
  return rename_archive_copies(state, ops, profile, mod_id, load_order,
                               [](const std::string& name) { return name; });
}

}  // namespace korvash
