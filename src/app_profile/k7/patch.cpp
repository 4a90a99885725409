/*
 * Runs a patch update of an installed game. It fetches the manifest, compares the game folder with
 * it, and downloads each missing or differing file through PatchFetch. It then writes the manifest
 * text into the game folder. Progress goes to the app handle, first as checking and then, inside
 * the fetcher, as downloading. Cancellation is checked after the manifest arrives and again inside
 * the fetcher.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <system_error>

#include "app_profile/k7/korvash_profile.hpp"
#include "app_profile/k7/manifest_fetch.hpp"
#include "app_profile/k7/patch_comparison.hpp"
#include "app_profile/k7/patch_fetch.hpp"
#include "platform/os_error.hpp"
#include "utils/cancelled.hpp"
#include "utils/file_handle.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

}  // namespace

Result<PatchResult> KorvashProfile::patch_update(AppHandle& app, const std::string& manifest_url,
                                                 const std::atomic<bool>& cancel) const {
  const fs::path game = game_dir();
  std::error_code error;
  if (!fs::exists(game, error)) return fail("Game is not installed. Use a full install instead.");
  emit_progress(&app, {ProgressState::checking, 0, 0});

  HttpSession session;
  auto fetched = fetch_manifest(session, manifest_url, ManifestWording::naming_address);
  if (!fetched) return fail(std::move(fetched.error()));
  if (cancel.load()) return fail(kCancelled);
  // The checking total becomes the number of manifest entries, with none done yet.
  emit_progress(&app, {ProgressState::checking, fetched->manifest.files.size(), 0});

  auto queue = compare_with_manifest(game, fetched->manifest);
  if (!queue) return fail(std::move(queue.error()));
  // Nothing differs: no download, no temp folder and no rewrite of the record, but refused paths
  // are still reported as skipped.
  if (queue->files.empty()) return PatchResult{{}, std::move(queue->refused)};

  const auto last_slash = manifest_url.rfind('/');
  // The file base is the manifest's folder plus files/, for example a/b/manifest.json gives
  // a/b/files/.
  if (last_slash == std::string::npos) return fail("Invalid manifest URL — cannot derive file base URL.");
  fs::create_directories(temp_dir_, error);
  if (error) return fail(fmt::format("Failed to create temp directory.\n{}", platform::os_error_text(error)));

  PatchFetch fetch(app, session, cancel, fmt::format("{}/files/", manifest_url.substr(0, last_slash)),
                   temp_dir_, queue->total_size, std::move(queue->refused));
  for (const QueuedFile& queued : queue->files) {
    // The first fetch failure ends the run; files already placed stay placed and the manifest
    // record is not written.
    if (auto fetched_file = fetch.fetch(queued); !fetched_file) return fail(std::move(fetched_file.error()));
  }
  auto result = fetch.finish();
  if (!result) return result;

  if (!result->skipped.empty()) {
    spdlog::warn("[patch_update] Completed with {} file(s) skipped: {}", result->skipped.size(),
                 fmt::join(result->skipped, ", "));
  }
  // The record of what is installed is a convenience: the files are in place whether or not it is written.
  if (auto file = create_file_for_write(game / "manifest.json")) {
    std::fwrite(fetched->text.data(), 1, fetched->text.size(), file->get());
  }
  return result;
}

}  // namespace korvash::k7
