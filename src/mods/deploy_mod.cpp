/*
 * Deploys a mod's staged files into a profile's game folder. Both entry points take the state's
 * read lock for the whole call, check the names they are given, resolve the mod's folders and make
 * sure the game folder exists. They then copy through one RecordedDeployment that is committed
 * only after every copy has succeeded, so any earlier return leaves it uncommitted. Archives are
 * written under the names deployed_name gives them, other files under their own, and the reply
 * lists only non-archive files that already stood in the game folder.
 */
#include "mods/deploy_mod.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <set>

#include "mods/folder_listing.hpp"
#include "mods/load_order_names.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/name_case.hpp"
#include "mods/recorded_deployment.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/io_error.hpp"
#include "utils/plain_component.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// With the system operations a folder that already exists is no failure; only a real error comes
// back, wrapped in the launcher's message.
Result<> create_game_folder(FileOps& ops, const fs::path& game) {
  if (auto error = ops.create_directories(game)) {
    return fail(io_error_message("Failed to create game folder.", error));
  }
  return {};
}

// Archives carry the load order in their deployed name; every other file keeps its own.
std::string deployed_name(const std::string& name, std::uint32_t load_order) {
  // The kind is judged on the lower-cased name, so "MOD.K7Z" counts as an archive, while the name
  // passed on keeps its own case.
  return is_archive_name(lower_case(name)) ? ordered_file_name(name, load_order) : name;
}

std::string copy_failure(const std::string& name, const std::error_code& error) {
  return io_error_message(fmt::format("Failed to copy mod file '{}' to game folder.", name), error);
}

}  // namespace

Result<std::vector<std::string>> enable_mod(const State& state, FileOps& ops, std::string profile,
                                            std::string mod_id, std::uint32_t load_order,
                                            std::optional<std::vector<std::string>> filenames) {
  // `locked` lives until the function returns, so the state stays locked for reading while files
  // are copied.
  auto locked = state.read();
  // Every given name is checked before anything is touched, so one bad name rejects the call
  // before any folder is created.
  if (filenames) {
    for (const auto& name : *filenames) {
      if (auto plain = check_plain_component(name, "file name"); !plain) return fail(plain.error());
    }
  }
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(*locked, profile);
  const auto& staging = folders->staging;

  if (!path_exists(staging))
    return fail(fmt::format("Mod directory not found: {}", platform::path_text_lossy(staging)));
  if (auto created = create_game_folder(ops, game); !created) return fail(created.error());

  std::optional<std::set<std::string>> admitted;
  if (filenames) {
    admitted.emplace();
    // Lower-casing makes the filter ignore letter case: given "Maps.XML", the staged "maps.xml" is
    // admitted.
    for (const auto& name : *filenames) admitted->insert(lower_case(name));
    // An empty list admits nothing: the call replies with no names, though the game folder has
    // already been created.
    if (admitted->empty()) return std::vector<std::string>();
  }
  auto staged = list_file_names(staging);
  if (!staged)
    return fail(fmt::format("Failed to read mod directory: {}", platform::os_error_text(staged.error())));

  RecordedDeployment deployment(ops, *locked, profile, *folders, mod_id, DeployFolder::game, game);
  std::vector<std::string> overwritten;
  for (const auto& name : *staged) {
    const auto lowered = lower_case(name);
    const bool archive = is_archive_name(lowered);
    // Only archives and ".xml" files are deployed; a staged "readme.txt" is skipped even when the
    // list names it.
    if (!archive && !is_xml_name(lowered)) continue;
    if (admitted && !admitted->contains(lowered)) continue;
    // Only replaced ".xml" files are reported: an archive under its load-order name is the mod's own.
    if (!archive && path_exists(game / name)) overwritten.push_back(name);
    // The existence check above has to come first: an ".xml" file is copied under its own name, so
    // after this line it would always exist.
    if (auto error = deployment.copy(name, deployed_name(name, load_order))) {
      return fail(copy_failure(name, error));
    }
  }
  if (auto committed = deployment.commit(); !committed) return fail(committed.error());
  return overwritten;
}

Result<std::vector<std::string>> enable_mod_file(const State& state, FileOps& ops, std::string profile,
                                                 std::string mod_id, std::string filename,
                                                 std::uint32_t load_order) {
  auto locked = state.read();
  if (auto plain = check_plain_component(filename, "file name"); !plain) return fail(plain.error());
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(*locked, profile);
  const auto source = folders->staging / filename;

  if (!path_exists(source)) return fail(fmt::format("File not found in staging: {}", filename));
  if (auto created = create_game_folder(ops, game); !created) return fail(created.error());

  std::vector<std::string> overwritten;
  // Unlike enable_mod, this copies a file of any kind; the check again runs before the copy, which
  // would make the target exist.
  if (!is_archive_name(lower_case(filename)) && path_exists(game / filename)) overwritten.push_back(filename);
  RecordedDeployment deployment(ops, *locked, profile, *folders, mod_id, DeployFolder::game, game);
  if (auto error = deployment.copy(filename, deployed_name(filename, load_order))) {
    return fail(copy_failure(filename, error));
  }
  if (auto committed = deployment.commit(); !committed) return fail(committed.error());
  return overwritten;
}

}  // namespace korvash
