/*
 * Lists the mod-archive candidates of an edition's game folder and, for the unknown-mods check,
 * drops those that the mods folder's manifest accounts for. Both public functions lock the state
 * for reading, work out the game folder and hand a filter to describe_candidates. That helper
 * lists the folder, filters on the lower-cased name, and then reads each kept file's size and
 * SHA-256 digest. The scan admits every candidate; detection admits a name only when the ignored
 * list does not hold it and no manifest stem matches it after either load-order form is stripped.
 */
#include "mods/game_folder_scan.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string_view>

#include "mods/folder_listing.hpp"
#include "mods/load_order_names.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/mod_hash.hpp"
#include "mods/mod_manifest_file.hpp"
#include "mods/name_case.hpp"
#include "platform/os_error.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// The game folder's mod-archive candidates that `keep` admits, in listing order, each with its digest
// and size. `metadata_failure` words a size that cannot be read.
Result<std::vector<ScannedModFile>> describe_candidates(const fs::path& game,
                                                        const std::function<bool(const std::string&)>& keep,
                                                        std::string_view metadata_failure) {
  std::vector<ScannedModFile> found;
  // A missing game folder is no error; the result is simply empty.
  if (!path_exists(game)) return found;
  auto listed = list_file_names(game);
  if (!listed)
    return fail(fmt::format("Failed to read game folder: {}", platform::os_error_text(listed.error())));
  for (const auto& name : *listed) {
    const auto lowered = lower_case(name);
    // The filter sees the lower-cased name, while the size, the digest and the reported name use
    // the name as listed.
    if (!is_mod_archive_candidate(lowered) || !keep(lowered)) continue;
    std::error_code unreadable;
    const auto size = fs::file_size(game / name, unreadable);
    if (unreadable) {
      // The first size that cannot be read fails the whole scan; metadata_failure must hold two {}
      // fields, which take the name and the system's error text.
      return fail(fmt::format(fmt::runtime(metadata_failure), name, platform::os_error_text(unreadable)));
    }
    auto hash = sha256_file_hex(game / name);
    if (!hash) return fail(hash.error());
    found.push_back({name, std::move(*hash), size});
  }
  return found;
}

}  // namespace

Result<std::vector<ScannedModFile>> scan_game_mods(const State& state, std::string profile) {
  auto locked = state.read();
  if (auto ready = require_launcher_folders(*locked); !ready) return fail(ready.error());
  return describe_candidates(
      game_folder_for_profile(*locked, profile), [](const std::string&) { return true; },
      "Failed to read metadata for {}: {}");
}

Result<std::vector<UnknownModFile>> detect_unknown_mods(const State& state, FileOps& ops,
                                                        std::string profile) {
  auto locked = state.read();
  auto mods = mods_folder_for_profile(*locked, ops, profile);
  if (!mods) return fail(mods.error());
  const auto game = game_folder_for_profile(*locked, profile);
  if (!path_exists(game)) return std::vector<UnknownModFile>();

  const auto manifest = load_manifest_or_default(*mods);
  std::set<std::string> known_stems;
  for (const auto& mod : manifest.mods) {
    // Stems are lower-cased here because `unknown` compares them with stems cut from an already
    // lower-cased name.
    for (const auto& file : mod.files) known_stems.insert(lower_case(split_file_name(file.filename).stem));
  }
  std::set<std::string> ignored;
  for (const auto& name : manifest.ignored_files) ignored.insert(lower_case(name));

  // A deployed copy carries a load order in one of two forms; either inverse finds the staged stem.
  const auto unknown = [&](const std::string& lowered) {
    if (ignored.contains(lowered)) return false;
    const auto stem = std::string(split_file_name(lowered).stem);
    // Example: "resources3-hd.k7z" has the stem "resources3-hd". The suffix rule leaves it
    // unchanged, since "hd" is not digits. The resources rule gives "resourceshd", so a staged
    // "ResourcesHD.k7z" makes it known.
    return !known_stems.contains(strip_order_suffix(stem)) &&
           !known_stems.contains(strip_resources_order(stem));
  };
  return describe_candidates(game, unknown, "Failed to get metadata for {}: {}");
}

}  // namespace korvash
