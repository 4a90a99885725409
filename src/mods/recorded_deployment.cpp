#include "mods/recorded_deployment.hpp"

#include <algorithm>

#include "mods/adopted_deployments.hpp"
#include "mods/mod_manifest_file.hpp"
#include "mods/name_case.hpp"
#include "mods/same_bytes.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// The digest mods.json gives the staged file, when its size says it is of these bytes; else empty.
std::string listed_digest(const ModManifest& manifest, const std::string& mod_id, const std::string& name,
                          std::uint64_t size) {
  auto mod = std::ranges::find(manifest.mods, mod_id, &InstalledMod::id);
  if (mod == manifest.mods.end()) return {};
  auto file = std::ranges::find_if(mod->files, [&](const InstalledModFile& listed) {
    return lower_case(listed.filename) == lower_case(name) && listed.size == size;
  });
  return file == mod->files.end() ? std::string() : file->hash;
}

}  // namespace

RecordedDeployment::RecordedDeployment(FileOps& ops, const LauncherState& state, const std::string& profile,
                                       const ModFolders& folders, std::string mod_id, DeployFolder where,
                                       fs::path folder)
    : ops_(ops),
      folders_(folders),
      mod_id_(std::move(mod_id)),
      where_(where),
      folder_(folder),
      record_(load_deploy_record(state, profile, folders.mods)),
      deployment_(ops, std::move(folder), [this](const fs::path& place, const fs::path& aside) {
        return is_original(place, aside);
      }) {}

bool RecordedDeployment::is_original(const fs::path& place, const fs::path& aside) const {
  // What a rebuilt record claims is a guess from bytes, and the player's own file can hold a mod's.
  if (record_.rebuilt || !record_.holds(where_, place.filename().string(), aside)) return true;
  // The launcher's own copy goes when the same bytes are deployed again; an earlier version of the file
  // stays, to come back when the copy is withdrawn.
  return !same_bytes(aside, place);
}

std::error_code RecordedDeployment::copy(const std::string& staged_name, const std::string& deployed_name) {
  placed_.emplace_back(staged_name, deployed_name);
  return deployment_.copy(folders_.staging / staged_name, deployed_name);
}

Result<> RecordedDeployment::commit() {
  auto updated = record_;
  const auto manifest = load_manifest_or_default(folders_.mods);
  for (const auto& [staged, deployed] : placed_) {
    // A copy whose metadata cannot be read stays unlisted, and so is never taken for the launcher's.
    auto stamp = stamp_of(folder_ / deployed);
    if (!stamp) continue;
    updated.put({.folder = where_,
                 .name = deployed,
                 .mod_id = mod_id_,
                 .file = staged,
                 .stamp = *stamp,
                 .hash = listed_digest(manifest, mod_id_, staged, stamp->size)});
  }
  if (auto saved = save_deploy_record(ops_, folders_.mods, updated); !saved) return saved;
  deployment_.commit();
  return {};
}

}  // namespace korvash
