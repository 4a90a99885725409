#include "mods/withdraw_mod.hpp"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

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

// What a mod's files look like in the game folder: archives by their lower-cased stem, whatever load
// order their copies carry; ".xml" and other files by their lower-cased whole name.
struct ModNames {
  std::set<std::string> archive_stems;
  std::set<std::string> plain_names;

  bool empty() const { return archive_stems.empty() && plain_names.empty(); }
};

std::string lowered_stem(std::string_view name) {
  return lower_case(split_file_name(name).stem);
}

// The mod's staged archives and ".xml" files, the kinds that deploying the whole mod copies.
ModNames staged_names(const fs::path& staging) {
  ModNames names;
  auto staged = list_file_names(staging);
  if (!staged) return names;
  for (const auto& name : *staged) {
    const auto extension = lower_case(split_file_name(name).extension);
    if (extension == "k7z") names.archive_stems.insert(lowered_stem(name));
    if (extension == "xml") names.plain_names.insert(lower_case(name));
  }
  return names;
}

// The files the edition's manifest lists for the mod, for a staging folder that gives nothing.
ModNames listed_names(const fs::path& mods_folder, const std::string& mod_id) {
  ModNames names;
  for (const auto& filename : manifest_file_names(mods_folder, mod_id)) {
    auto lowered = lower_case(filename);
    if (is_archive_name(lowered)) {
      names.archive_stems.insert(lowered_stem(filename));
    } else {
      names.plain_names.insert(std::move(lowered));
    }
  }
  return names;
}

// Whether a game-folder file is a copy of one of the archives, under any load-order name or its own. The
// base archive's stem survives both inverses of the load-order names, so a mod that stages a file of that
// name would otherwise take the game's own with it.
bool is_archive_copy(std::string_view name, const std::set<std::string>& archive_stems) {
  if (is_base_game_archive(lower_case(name))) return false;
  const auto parts = split_file_name(name);
  if (lower_case(parts.extension) != "k7z") return false;
  const auto stem = lower_case(parts.stem);
  return archive_stems.contains(strip_order_suffix(stem)) ||
         archive_stems.contains(strip_resources_order(stem));
}

bool is_copy(const std::string& name, const ModNames& names) {
  if (names.plain_names.contains(lower_case(name))) return true;
  return is_archive_copy(name, names.archive_stems);
}

}  // namespace

Result<> withdraw_mod(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id) {
  auto folders = resolve_mod_folders(state, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto game = game_folder_for_profile(state, profile);
  if (!path_exists(game)) return {};

  auto names = staged_names(folders->staging);
  if (names.empty()) names = listed_names(folders->mods, mod_id);
  auto listed = list_file_names(game);
  if (!listed) return {};
  std::vector<std::string> copies;
  std::ranges::copy_if(*listed, std::back_inserter(copies),
                       [&](const auto& name) { return is_copy(name, names); });

  return remove_all_or_nothing(ops, game, copies);
}

Result<> disable_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  return withdraw_mod(*state.read(), ops, profile, mod_id);
}

Result<> disable_mod_file(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                          std::string filename) {
  auto locked = state.read();
  // The mod id names nothing here, but a value the page should never send is refused all the same.
  if (auto plain = check_plain_component(mod_id, "mod id"); !plain) return fail(plain.error());
  if (auto plain = check_plain_component(filename, "file name"); !plain) return fail(plain.error());
  if (auto ready = require_launcher_folders(*locked); !ready) return fail(ready.error());
  const auto game = game_folder_for_profile(*locked, profile);
  if (!path_exists(game)) return {};
  KeptOriginals originals(ops, game);
  if (!is_archive_name(lower_case(filename))) {
    if (!path_exists(game / filename)) return {};
    if (auto error = ops.remove(game / filename)) return fail(removal_failure(filename, error));
    originals.put_back(filename);
    return {};
  }
  auto listed = list_file_names(game);
  if (!listed) return {};
  const std::set<std::string> archive_stem{lowered_stem(filename)};
  for (const auto& name : *listed) {
    if (!is_archive_copy(name, archive_stem)) continue;
    if (auto error = ops.remove(game / name)) return fail(removal_failure(name, error));
    originals.put_back(name);
  }
  return {};
}

}  // namespace korvash
