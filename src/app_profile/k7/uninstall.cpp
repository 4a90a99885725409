#include <spdlog/spdlog.h>

#include <optional>
#include <system_error>

#include "app_profile/k7/autoexec.hpp"
#include "app_profile/k7/file_removal.hpp"
#include "app_profile/k7/korvash_profile.hpp"
#include "app_profile/k7/manifest_fetch.hpp"
#include "utils/directories.hpp"
#include "utils/relative_path.hpp"
#include "utils/whole_file.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

// The game's file list: the server's manifest, else the copy the last patch left in the game folder.
std::optional<Manifest> find_file_list(const std::string& manifest_url, const fs::path& game) {
  HttpSession session;
  if (auto fetched = fetch_manifest(session, manifest_url, ManifestWording::brief))
    return std::move(fetched->manifest);

  const auto text = read_whole_file(game / "manifest.json");
  if (!text) return std::nullopt;
  auto local = parse_manifest(*text);
  if (!local) return std::nullopt;
  spdlog::warn("[manifest] Using local manifest.json as fallback.");
  return std::move(*local);
}

}  // namespace

Result<> KorvashProfile::uninstall(const std::string& manifest_url) const {
  const fs::path game = game_dir();
  std::error_code error;
  if (!fs::exists(game, error)) return fail("Game is not installed.");

  // Without a list nothing tells the game's files from the player's, and the folder may be one the
  // player chose for other things too: nothing is deleted, and the edition stays installed.
  const auto file_list = find_file_list(manifest_url, game);
  if (!file_list) {
    return fail(
        "Cannot uninstall: the game's file list could not be read, neither from the server nor from the "
        "installed manifest.json. No files were removed.");
  }

  for (const auto& [path, file] : file_list->files) {
    if (const auto target = join_relative_path(game, path)) remove_file_if_present(*target);
  }
  remove_file_if_present(game / "manifest.json");
  // The player may have added lines to it; then it is the player's file.
  const fs::path autoexec = autoexec_path(game);
  if (const auto content = read_whole_file(autoexec); content && *content == kAutoexecContent) {
    remove_file_if_present(autoexec);
  }
  remove_empty_dirs(game);
  remove_folder_if_empty(game);
  remove_folder_if_empty(install_path_);
  return {};
}

}  // namespace korvash::k7
