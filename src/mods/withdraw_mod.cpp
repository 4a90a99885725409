#include "mods/withdraw_mod.hpp"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "mods/deployed_copy.hpp"
#include "utils/file_ops.hpp"
#include "utils/file_ops.hpp"
#include "mods/folder_listing.hpp"
#include "mods/kept_originals.hpp"
#include "mods/load_order_names.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/name_case.hpp"
#include "mods/withdrawal.hpp"
#include "utils/plain_component.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// What a mod deployed into the game folder: archives by their lower-cased stem, whatever load order
// their copies carry; ".xml" and other files by their lower-cased whole name.
struct ModCopies {
  std::map<std::string, DeployedFrom> archives;
  std::map<std::string, DeployedFrom> plain;

  bool empty() const { return archives.empty() && plain.empty(); }
};

std::string lowered_stem(std::string_view name) {
  return lower_case(split_file_name(name).stem);
}

// The mod's staged archives and ".xml" files, the kinds that deploying the whole mod copies, or only the
// file `only` when it is given.
ModCopies staged_copies(const fs::path& staging, std::optional<std::string_view> only = std::nullopt) {
  ModCopies copies;
  auto staged = list_file_names(staging);
  if (!staged) return copies;
  for (const auto& name : *staged) {
    const auto lowered = lower_case(name);
    if (only && lowered != lower_case(*only)) continue;
    DeployedFrom from{.staged = staging / name};
    if (is_archive_name(lowered)) {
      copies.archives.emplace(lowered_stem(name), std::move(from));
    } else if (only || is_xml_name(lowered)) {
      copies.plain.emplace(lowered, std::move(from));
    }
  }
  return copies;
}

// The files the edition's manifest records for the mod, for a staging folder that gives nothing.
ModCopies recorded_copies(const fs::path& mods_folder, const std::string& mod_id,
                          std::optional<std::string_view> only = std::nullopt) {
  ModCopies copies;
  for (const auto& file : manifest_files(mods_folder, mod_id)) {
    auto lowered = lower_case(file.filename);
    if (only && lowered != lower_case(*only)) continue;
    if (is_archive_name(lowered)) {
      copies.archives.emplace(lowered_stem(file.filename), recorded(file));
    } else {
      copies.plain.emplace(std::move(lowered), recorded(file));
    }
  }
  return copies;
}

ModCopies mod_copies(const ModFolders& folders, const std::string& mod_id,
                     std::optional<std::string_view> only = std::nullopt) {
  auto copies = staged_copies(folders.staging, only);
  if (copies.empty()) copies = recorded_copies(folders.mods, mod_id, only);
  return copies;
}

// What a game-folder archive was deployed from, under any load-order name or its own; nothing for a name
// no archive of the mod gives. The base archive's stem survives both inverses of the load-order names, so
// a mod that stages a file of that name would otherwise take the game's own with it.
const DeployedFrom* archive_source(std::string_view name, const ModCopies& copies) {
  if (is_base_game_archive(lower_case(name))) return nullptr;
  const auto parts = split_file_name(name);
  if (lower_case(parts.extension) != "k7z") return nullptr;
  const auto stem = lower_case(parts.stem);
  for (const auto& unordered : {strip_order_suffix(stem), strip_resources_order(stem)}) {
    if (auto found = copies.archives.find(unordered); found != copies.archives.end()) return &found->second;
  }
  return nullptr;
}

// Whether a game-folder file is one of the mod's copies: named like one of its files and still holding
// what was deployed. The player's own file of that name is never one.
bool is_copy(const fs::path& game, const std::string& name, const ModCopies& copies) {
  const DeployedFrom* from = nullptr;
  if (auto plain = copies.plain.find(lower_case(name)); plain != copies.plain.end()) {
    from = &plain->second;
  } else {
    from = archive_source(name, copies);
  }
  return from && is_deployed_copy(game / name, *from);
}

std::vector<std::string> copies_in(const fs::path& game, const ModCopies& copies) {
  std::vector<std::string> found;
  auto listed = list_file_names(game);
  if (!listed) return found;
  std::ranges::copy_if(*listed, std::back_inserter(found),
                       [&](const auto& name) { return is_copy(game, name, copies); });
  return found;
}

}  // namespace

Result<> withdraw_mod(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id) {
  auto folders = resolve_mod_folders(state, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(state, profile);
  if (!path_exists(game)) return {};

  return remove_all_or_nothing(ops, game, copies_in(game, mod_copies(*folders, mod_id)));
}

Result<> disable_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  return withdraw_mod(*state.read(), ops, profile, mod_id);
}

Result<> disable_mod_file(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                          std::string filename) {
  auto locked = state.read();
  if (auto plain = check_plain_component(filename, "file name"); !plain) return fail(plain.error());
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(*locked, profile);
  if (!path_exists(game)) return {};
  const auto copies = mod_copies(*folders, mod_id, filename);
  // An archive goes under any of its load-order names; any other file only under its own.
  std::vector<std::string> names;
  if (is_archive_name(lower_case(filename))) {
    names = copies_in(game, copies);
  } else if (is_copy(game, filename, copies)) {
    names.push_back(filename);
  }
  KeptOriginals originals(ops, game);
  for (const auto& name : names) {
    if (auto error = ops.remove(game / name)) return fail(removal_failure(name, error));
    originals.put_back(name);
  }
  return {};
}

}  // namespace korvash
