/*
 * Reports whether a repair is needed: true as soon as a file in the server's manifest is absent
 * from the game folder, false when all are present.
 */
#include <system_error>

#include "app_profile/k7/korvash_profile.hpp"
#include "app_profile/k7/manifest_fetch.hpp"
#include "utils/progress_info.hpp"
#include "utils/relative_path.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

}  // namespace

Result<bool> KorvashProfile::verify_files(AppHandle& app, const std::string& manifest_url) const {
  const fs::path game = game_dir();
  std::error_code error;
  if (!fs::exists(game, error)) return fail("Game is not installed.");
  emit_progress(&app, {ProgressState::verifying, 0, 0});

  HttpSession session;
  auto fetched = fetch_manifest(session, manifest_url, ManifestWording::brief);
  if (!fetched) return fail(std::move(fetched.error()));

  // Only presence counts here: content is what patching compares.
  for (const auto& [path, file] : fetched->manifest.files) {
    const auto target = join_relative_path(game, path);
    // A path that cannot be joined is skipped, not counted as missing; an error inside exists
    // reads as absent.
    if (target && !fs::exists(*target, error)) return true;
  }
  return false;
}

}  // namespace korvash::k7
