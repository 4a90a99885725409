#include "app_profile/k7/patch_fetch.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app_profile/k7/file_removal.hpp"
#include "utils/cancelled.hpp"
#include "utils/file_sha256.hpp"
#include "utils/held_file.hpp"
#include "utils/io_error.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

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
// Removing the old file first also spares the rename the write-out that ext4 starts when a rename
// replaces a file; the old file's blocks are given back while the next files download.
Result<> place_file(const fs::path& temp_file, const QueuedFile& queued) {
  HeldFile old_file(queued.target);
  remove_file_if_present(queued.target);
  old_file.release_in_background();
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

// Whether settling the earlier file could change what happens to the later one: the two share a temporary
// name ("a/b" and "a_b"), or one's target lies in the other's place ("a" and "a/b").
bool in_the_way(const QueuedFile& earlier, const fs::path& earlier_temp, const QueuedFile& later,
                const fs::path& later_temp) {
  if (earlier_temp == later_temp) return true;
  const auto [in_earlier, in_later] =
      std::mismatch(earlier.target.begin(), earlier.target.end(), later.target.begin(), later.target.end());
  return in_earlier == earlier.target.end() || in_later == later.target.end();
}

}  // namespace

Result<> PatchFetch::fetch(const QueuedFile& queued) {
  const std::string url = file_url(base_url_, queued.path);
  const fs::path temp_file = temp_dir_ / temp_file_name(queued.path);
  auto answer = download(queued, url, temp_file);
  // The file before settles first, whatever became of this one, as though it had been done before this
  // one started.
  if (auto settled = settle(); !settled) return settled;
  if (!answer) return fail(std::move(answer.error()));
  if (answer->oversized) {
    // Its digest could not match: the run goes on as it does after a mismatch, without waiting for a body
    // that may never end.
    spdlog::warn("[patch_update] `{}` is larger than its listed size ({} bytes). Skipping.", queued.path,
                 queued.size);
    result_.skipped.push_back(queued.path);
    return {};
  }
  if (!answer->stored()) {
    spdlog::warn("[patch_update] Skipping `{}` — file not available on server (FILE_UNAVAILABLE:{}:{})",
                 queued.path, answer->status, url);
    result_.skipped.push_back(queued.path);
    return {};
  }
  // A download that matches is placed on the worker too, while the next one downloads; a mismatch is
  // left to `settle`, which reports it in turn.
  digests_.start([&queued, temp_file]() -> Result<std::string> {
    auto digest = file_sha256(temp_file);
    if (digest && *digest == queued.sha256) {
      if (auto placed = place_file(temp_file, queued); !placed) return fail(std::move(placed.error()));
    }
    return digest;
  });
  pending_ = Pending{&queued, temp_file};
  return {};
}

Result<PatchResult> PatchFetch::finish() {
  if (auto settled = settle(); !settled) return fail(std::move(settled.error()));
  return std::move(result_);
}

Result<PatchFileDownload> PatchFetch::download(const QueuedFile& queued, const std::string& url,
                                               const fs::path& temp_file) {
  if (cancel_.load()) return fail(kCancelled);
  if (pending_ && in_the_way(*pending_->queued, pending_->temp_file, queued, temp_file)) {
    if (auto settled = settle(); !settled) return fail(std::move(settled.error()));
  }
  const fs::path parent = queued.target.parent_path();
  std::error_code error;
  fs::create_directories(parent, error);
  if (error)
    return fail(io_error_message(fmt::format("Failed to create directory `{}`.", parent.string()), error));

  const auto report = [this](std::uint64_t received) {
    emit_progress(&app_, {ProgressState::downloading, total_, std::min(total_, done_ + received)});
  };
  auto answer = download_patch_file(session_, url, temp_file, queued.size, cancel_, report);
  if (answer) done_ += queued.size;
  return answer;
}

Result<> PatchFetch::settle() {
  if (!pending_) return {};
  Pending pending = std::move(*pending_);
  pending_.reset();
  const QueuedFile& queued = *pending.queued;

  auto digest = digests_.take();
  if (!digest) return fail(std::move(digest.error()));
  if (*digest != queued.sha256) {
    std::error_code ignored;
    fs::remove(pending.temp_file, ignored);
    spdlog::warn("[patch_update] Hash mismatch for `{}` (expected {}, got {}). Skipping.", queued.path,
                 queued.sha256, *digest);
    result_.skipped.push_back(queued.path);
    return {};
  }
  result_.repaired.push_back(queued.path);
  return {};
}

}  // namespace korvash::k7
