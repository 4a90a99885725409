#include "app_profile/k7/patch_fetch.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app_profile/k7/file_removal.hpp"
#include "app_profile/k7/patch_file_download.hpp"
#include "utils/file_sha256.hpp"
#include "utils/io_error.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

void write_diagnostic(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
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
  if (error) return fail(io_error_message(fmt::format("Failed to copy `{}` into place.", queued.path), error));
  std::error_code ignored;
  fs::remove(temp_file, ignored);
  return {};
}

}  // namespace

Result<> PatchFetch::fetch(const QueuedFile& queued) {
  const std::string url = file_url(base_url_, queued.path);
  auto downloaded = download(queued, url);
  // The file before settles first, whatever became of this one, as though it had been done before this
  // one started.
  if (auto settled = settle(); !settled) return settled;
  if (!downloaded) return fail(std::move(downloaded.error()));
  if (!*downloaded) {
    write_diagnostic(fmt::format("[patch_update] Skipping `{}` — file not available on server ({})\n", queued.path,
                                 fmt::format("FILE_UNAVAILABLE:{}:{}", 0, url)));
    result_.skipped.push_back(queued.path);
    return {};
  }
  pending_ = Pending{&queued, **downloaded, std::async([path = **downloaded] { return file_sha256(path); })};
  return {};
}

Result<std::optional<fs::path>> PatchFetch::download(const QueuedFile& queued, const std::string& url) {
  if (cancel_.load()) return fail(kCancelled);
  const fs::path parent = queued.target.parent_path();
  std::error_code error;
  fs::create_directories(parent, error);
  if (error) return fail(io_error_message(fmt::format("Failed to create directory `{}`.", parent.string()), error));

  fs::path temp_file = temp_dir_ / temp_file_name(queued.path);
  // Two paths may share a temporary name ("a/b" and "a_b"): the earlier file must be out of its way.
  if (pending_ && pending_->temp_file == temp_file) {
    if (auto settled = settle(); !settled) return fail(std::move(settled.error()));
  }
  const auto report = [this](std::uint64_t received) {
    emit_progress(&app_, {ProgressState::downloading, total_, std::min(total_, done_ + received)});
  };
  auto answer = download_patch_file(session_, url, temp_file, cancel_, report);
  if (!answer) return fail(std::move(answer.error()));
  done_ += queued.size;
  if (!answer->stored()) return std::nullopt;
  return temp_file;
}

Result<> PatchFetch::settle() {
  if (!pending_) return {};
  Pending pending = std::move(*pending_);
  pending_.reset();
  const QueuedFile& queued = *pending.queued;

  auto digest = pending.digest.get();
  if (!digest) return fail(std::move(digest.error()));
  if (*digest != queued.sha256) {
    std::error_code ignored;
    fs::remove(pending.temp_file, ignored);
    write_diagnostic(fmt::format("[patch_update] Hash mismatch for `{}` (expected {}, got {}). Skipping.\n",
                                 queued.path, queued.sha256, *digest));
    result_.skipped.push_back(queued.path);
    return {};
  }
  if (auto placed = place_file(pending.temp_file, queued); !placed) return placed;
  result_.repaired.push_back(queued.path);
  return {};
}

}  // namespace korvash::k7
