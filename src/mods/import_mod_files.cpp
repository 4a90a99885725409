/*
 * Moves chosen files out of the game folder into a mod's staging folder in two phases that can
 * each be undone. import_mod_files checks the names, works out the folders, confirms that every
 * source exists and creates the staging folder, then calls move_files. move_files copies and
 * describes each file through a FolderDeployment. Only after all copies succeed does it move the
 * originals aside with a MoveAsideBackup; discard and commit then settle both. On any early
 * return, the undoing is left to those two objects.
 */
#include "mods/import_mod_files.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <set>

#include "mods/folder_deployment.hpp"
#include "mods/folder_listing.hpp"
#include "mods/load_order_names.hpp"
#include "mods/mod_folders.hpp"
#include "mods/mod_hash.hpp"
#include "mods/move_aside_backup.hpp"
#include "mods/name_case.hpp"
#include "platform/os_error.hpp"
#include "utils/file_ops.hpp"
#include "utils/io_error.hpp"
#include "utils/plain_component.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// A name given twice is missing the second time, as it would be once the first had been moved.
Result<> check_sources(const fs::path& game, const std::vector<std::string>& filenames) {
  std::set<std::string> seen;
  for (const auto& name : filenames) {
    // Any kind of entry passes, since path_exists does not look at the entry's type.
    if (!seen.insert(name).second || !path_exists(game / name)) {
      return fail(fmt::format("File not found in game folder: {}", name));
    }
  }
  return {};
}

Result<InstalledModFile> describe_staged(const fs::path& staging, const std::string& name) {
  auto hash = sha256_file_hex(staging / name);
  if (!hash) return fail(hash.error());
  std::error_code unreadable;
  // Hashing comes first, so a file that cannot be read fails with the hash error before its size
  // is asked for.
  const auto size = fs::file_size(staging / name, unreadable);
  if (unreadable) {
    return fail(fmt::format("Failed to read metadata for {}: {}", name, platform::os_error_text(unreadable)));
  }
  return InstalledModFile{.filename = name,
                          .hash = std::move(*hash),
                          .type = lower_case(split_file_name(name).extension),
                          .enabled = true,
                          .size = size,
                          .modified = false};
}

// Until both are settled, leaving this function puts the originals back into the game folder first and
// then removes the copies, bringing back what they replaced in the staging folder.
Result<std::vector<InstalledModFile>> move_files(FileOps& ops, const fs::path& game, const fs::path& staging,
                                                 const std::vector<std::string>& filenames) {
  FolderDeployment copies(ops, staging);
  std::vector<InstalledModFile> files;
  for (const auto& name : filenames) {
    if (auto error = copies.copy(game / name, name)) {
      return fail(io_error_message(fmt::format("Failed to copy {} to staging.", name), error));
    }
    auto staged = describe_staged(staging, name);
    if (!staged) return fail(staged.error());
    files.push_back(std::move(*staged));
  }
  // Originals are moved only once every copy is in staging and described, so a failed copy or hash
  // never touches the game folder.
  MoveAsideBackup originals(ops, game);
  for (const auto& name : filenames) {
    if (auto error = originals.move_aside(name)) {
      return fail(
          fmt::format("Cannot remove '{}' from game folder: the file is locked by another process.\nClose "
                      "the game and try "
                      "again.\n{}",
                      name, platform::os_error_text(error)));
    }
  }
  // `originals` is declared after `copies`, so it is destroyed first; that order sets the game
  // folder right before staging is undone.
  originals.discard();
  copies.commit();
  return files;
}

}  // namespace

Result<std::vector<InstalledModFile>> import_mod_files(const State& state, FileOps& ops, std::string profile,
                                                       std::string mod_id,
                                                       std::vector<std::string> filenames) {
  auto locked = state.read();
  for (const auto& name : filenames) {
    if (auto plain = check_plain_component(name, "file name"); !plain) return fail(plain.error());
  }
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(*locked, profile);
  const auto& staging = folders->staging;
  // Every check runs before the staging folder is created, so a rejected name leaves no folder
  // behind.
  if (auto checked = check_sources(game, filenames); !checked) return fail(checked.error());

  // This is read before create_directories can change the answer.
  const bool staging_existed = path_exists(staging);
  if (auto error = ops.create_directories(staging)) {
    return fail(io_error_message("Failed to create custom mod directory.", error));
  }
  auto imported = move_files(ops, game, staging, filenames);
  // A staging folder made for this import goes again with it; it is empty once the copies are gone.
  if (!imported && !staging_existed) ops.remove(staging);
  return imported;
}

}  // namespace korvash
