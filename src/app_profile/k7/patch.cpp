#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app_profile/k7/file_removal.hpp"
#include "app_profile/k7/korvash_profile.hpp"
#include "app_profile/k7/manifest_fetch.hpp"
#include "app_profile/k7/patch_comparison.hpp"
#include "app_profile/k7/patch_file_download.hpp"
#include "platform/os_error.hpp"
#include "utils/file_handle.hpp"
#include "utils/file_sha256.hpp"
#include "utils/io_error.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

void write_diagnostic(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string manifest_failure(const ManifestFetchFailure& failure, const std::string& url) {
  switch (failure.fault) {
    case ManifestFault::request:
      return fmt::format("Failed to fetch manifest from `{}`.\n{}", url, failure.detail);
    case ManifestFault::status:
      return fmt::format("Manifest download failed with HTTP {} for `{}`.", failure.status, url);
    case ManifestFault::body:
      return fmt::format("Failed to read manifest response.\n{}", failure.detail);
    case ManifestFault::parse:
      break;
  }
  return fmt::format("Failed to parse manifest JSON.\n{}", failure.detail);
}

// The temporary file of a manifest path: one name in the temporary folder, whatever folders the path has.
std::string temp_file_name(std::string path) {
  std::replace(path.begin(), path.end(), '/', '_');
  std::replace(path.begin(), path.end(), '\\', '_');
  return "patch_" + path;
}

std::string file_url(const std::string& base_url, std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return base_url + path;
}

// Moves a checked download to its target, by copying when it cannot be renamed there (another drive).
Result<> place_file(const fs::path& temp_file, const QueuedFile& queued) {
  remove_file_if_present(queued.target);
  std::error_code error;
  fs::rename(temp_file, queued.target, error);
  if (!error) return {};
  fs::copy_file(temp_file, queued.target, fs::copy_options::overwrite_existing, error);
  if (error)
    return fail(io_error_message(fmt::format("Failed to copy `{}` into place.", queued.path), error));
  std::error_code ignored;
  fs::remove(temp_file, ignored);
  return {};
}

// The fetching part of a run: the queued files one after another over the run's one client.
class PatchFetch {
 public:
  PatchFetch(framework::AppHandle& app, HttpSession& session, const std::atomic<bool>& cancel,
             std::string base_url, fs::path temp_dir, std::uint64_t total)
      : app_(app),
        session_(session),
        cancel_(cancel),
        base_url_(std::move(base_url)),
        temp_dir_(std::move(temp_dir)),
        total_(total) {}

  Result<> fetch(const QueuedFile& queued, PatchResult& result) {
    if (cancel_.load()) return fail(kCancelled);
    const std::string url = file_url(base_url_, queued.path);
    const fs::path parent = queued.target.parent_path();
    std::error_code error;
    fs::create_directories(parent, error);
    if (error)
      return fail(io_error_message(fmt::format("Failed to create directory `{}`.", parent.string()), error));

    const fs::path temp_file = temp_dir_ / temp_file_name(queued.path);
    const auto report = [this](std::uint64_t received) {
      emit_progress(&app_, {ProgressState::downloading, total_, std::min(total_, done_ + received)});
    };
    auto download = download_patch_file(session_, url, temp_file, cancel_, report);
    if (!download) return fail(std::move(download.error()));
    if (!download->stored()) {
      write_diagnostic(fmt::format("[patch_update] Skipping `{}` — file not available on server ({})\n",
                                   queued.path,
                                   fmt::format("FILE_UNAVAILABLE:{}:{}", download->status, url)));
      return skip(queued, result);
    }

    auto digest = file_sha256(temp_file);
    if (!digest) return fail(std::move(digest.error()));
    if (*digest != queued.sha256) {
      std::error_code ignored;
      fs::remove(temp_file, ignored);
      write_diagnostic(fmt::format("[patch_update] Hash mismatch for `{}` (expected {}, got {}). Skipping.\n",
                                   queued.path, queued.sha256, *digest));
      return skip(queued, result);
    }
    if (auto placed = place_file(temp_file, queued); !placed) return placed;
    result.repaired.push_back(queued.path);
    done_ += queued.size;
    return {};
  }

 private:
  Result<> skip(const QueuedFile& queued, PatchResult& result) {
    result.skipped.push_back(queued.path);
    done_ += queued.size;
    return {};
  }

  framework::AppHandle& app_;
  HttpSession& session_;
  const std::atomic<bool>& cancel_;
  const std::string base_url_;
  const fs::path temp_dir_;
  const std::uint64_t total_;
  std::uint64_t done_ = 0;  // the sizes of the queued files dealt with so far
};

}  // namespace

Result<PatchResult> KorvashProfile::patch_update(framework::AppHandle& app, const std::string& manifest_url,
                                                 const std::atomic<bool>& cancel) const {
  const fs::path game = game_dir();
  std::error_code error;
  if (!fs::exists(game, error)) return fail("Game is not installed. Use a full install instead.");
  emit_progress(&app, {ProgressState::checking, 0, 0});

  HttpSession session;
  auto fetched = fetch_manifest(session, manifest_url);
  if (!fetched) return fail(manifest_failure(fetched.error(), manifest_url));
  if (cancel.load()) return fail(kCancelled);
  emit_progress(&app, {ProgressState::checking, fetched->manifest.files.size(), 0});

  auto queue = compare_with_manifest(game, fetched->manifest);
  if (!queue) return fail(std::move(queue.error()));
  PatchResult result{{}, std::move(queue->refused)};
  if (queue->files.empty()) return result;

  const auto last_slash = manifest_url.rfind('/');
  if (last_slash == std::string::npos) return fail("Invalid manifest URL — cannot derive file base URL.");
  fs::create_directories(temp_dir_, error);
  if (error) return fail(fmt::format("Failed to create temp directory.\n{}", platform::os_error_text(error)));

  PatchFetch fetch(app, session, cancel, fmt::format("{}/files/", manifest_url.substr(0, last_slash)),
                   temp_dir_, queue->total_size);
  for (const QueuedFile& queued : queue->files) {
    if (auto fetched_file = fetch.fetch(queued, result); !fetched_file)
      return fail(std::move(fetched_file.error()));
  }

  if (!result.skipped.empty()) {
    write_diagnostic(fmt::format("[patch_update] Completed with {} file(s) skipped: {}\n",
                                 result.skipped.size(), fmt::join(result.skipped, ", ")));
  }
  // The record of what is installed is a convenience: the files are in place whether or not it is written.
  if (auto file = create_file_for_write(game / "manifest.json")) {
    std::fwrite(fetched->text.data(), 1, fetched->text.size(), file->get());
  }
  return result;
}

}  // namespace korvash::k7
