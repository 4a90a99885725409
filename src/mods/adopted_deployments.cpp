#include "mods/adopted_deployments.hpp"

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include "mods/deployed_copy.hpp"
#include "mods/folder_listing.hpp"
#include "mods/load_order_names.hpp"
#include "mods/maps.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/mod_manifest_file.hpp"
#include "mods/name_case.hpp"
#include "platform/path_text.hpp"
#include "utils/plain_component.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// What one mod may have deployed, by lower-cased name: for the game folder its archives by stem (their
// copies carry a load order) and its other files by whole name; for the maps folder every file.
struct ModSources {
  std::map<std::string, DeployedFrom> archives;
  std::map<std::string, DeployedFrom> plain;
  std::map<std::string, DeployedFrom> map_files;
};

std::string lowered_stem(std::string_view name) {
  return lower_case(split_file_name(name).stem);
}

void add_source(ModSources& sources, const std::string& name, const DeployedFrom& from) {
  const auto lowered = lower_case(name);
  if (is_archive_name(lowered)) {
    sources.archives.emplace(lowered_stem(name), from);
  } else {
    sources.plain.emplace(lowered, from);
  }
  sources.map_files.emplace(lowered, from);
}

ModSources sources_of(const fs::path& staging, const InstalledMod* entry) {
  ModSources sources;
  if (auto staged = list_file_names(staging)) {
    for (const auto& name : *staged) add_source(sources, name, {.name = name, .staged = staging / name});
  }
  // A staging folder that is gone (or empty) leaves what mods.json says of the files.
  if (!entry || !sources.map_files.empty()) return sources;
  for (const auto& file : entry->files) {
    add_source(sources, file.filename, {.name = file.filename, .size = file.size, .hash = file.hash});
  }
  return sources;
}

// What a game-folder file would be a copy of: an ".xml" file by its name, an archive under any
// load-order name or its own. The base archive's stem survives both inverses of the load-order names,
// so a mod that stages a file of that name would otherwise take the game's own.
const DeployedFrom* game_source(const std::string& name, const ModSources& sources) {
  const auto lowered = lower_case(name);
  if (auto plain = sources.plain.find(lowered); plain != sources.plain.end()) return &plain->second;
  if (is_base_game_archive(lowered)) return nullptr;
  const auto parts = split_file_name(name);
  if (lower_case(parts.extension) != "k7z") return nullptr;
  const auto stem = lower_case(parts.stem);
  for (const auto& unordered : {strip_order_suffix(stem), strip_resources_order(stem)}) {
    if (auto found = sources.archives.find(unordered); found != sources.archives.end()) return &found->second;
  }
  return nullptr;
}

const DeployedFrom* map_source(const std::string& name, const ModSources& sources) {
  auto found = sources.map_files.find(lower_case(name));
  return found == sources.map_files.end() ? nullptr : &found->second;
}

// The ids whose files to look for: those of mods.json, then staging folders it does not list.
std::vector<std::string> mod_ids(const fs::path& mods_folder, const ModManifest& manifest) {
  std::vector<std::string> ids;
  for (const auto& mod : manifest.mods) {
    if (check_plain_component(mod.id, "mod id") && std::ranges::find(ids, mod.id) == ids.end())
      ids.push_back(mod.id);
  }
  std::error_code error;
  for (fs::directory_iterator entries(mods_folder, error); !error && entries != fs::directory_iterator();
       entries.increment(error)) {
    std::error_code unreadable;
    if (!entries->is_directory(unreadable) || unreadable) continue;
    auto name = platform::path_text(entries->path().filename());
    if (name && std::ranges::find(ids, *name) == ids.end()) ids.push_back(std::move(*name));
  }
  return ids;
}

using SourceOf = const DeployedFrom* (*)(const std::string& name, const ModSources& sources);

// Adds the files of `folder` that hold what one of the mods deployed; the first mod that claims a file
// has it.
void adopt_folder(DeployRecord& record, DeployFolder where, const fs::path& folder,
                  const std::vector<std::pair<std::string, ModSources>>& mods, SourceOf source_of) {
  auto listed = list_file_names(folder);
  if (!listed) return;
  for (const auto& name : *listed) {
    for (const auto& [id, sources] : mods) {
      const auto* from = source_of(name, sources);
      if (!from || !is_deployed_copy(folder / name, *from)) continue;
      if (auto stamp = stamp_of(folder / name)) {
        record.files.push_back({.folder = where,
                                .name = name,
                                .mod_id = id,
                                .file = from->name,
                                .stamp = *stamp,
                                .hash = from->hash});
      }
      break;
    }
  }
}

}  // namespace

DeployRecord load_deploy_record(const LauncherState& state, const std::string& profile,
                                const fs::path& mods_folder) {
  if (auto stored = read_deploy_record(mods_folder)) return std::move(*stored);
  const auto manifest = load_manifest_or_default(mods_folder);
  std::vector<std::pair<std::string, ModSources>> mods;
  for (auto& id : mod_ids(mods_folder, manifest)) {
    auto entry = std::ranges::find(manifest.mods, id, &InstalledMod::id);
    auto sources = sources_of(mods_folder / id, entry == manifest.mods.end() ? nullptr : &*entry);
    mods.emplace_back(std::move(id), std::move(sources));
  }
  DeployRecord record{.rebuilt = true};
  adopt_folder(record, DeployFolder::game, game_folder_for_profile(state, profile), mods, game_source);
  adopt_folder(record, DeployFolder::maps, maps_folder_for_profile(state, profile), mods, map_source);
  return record;
}

}  // namespace korvash
