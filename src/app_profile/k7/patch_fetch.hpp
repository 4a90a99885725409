#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app_profile/k7/digest_worker.hpp"
#include "app_profile/k7/patch_comparison.hpp"
#include "app_profile/k7/patch_file_download.hpp"
#include "app_profile/patch_result.hpp"
#include "base/result.hpp"
#include "utils/app_handle.hpp"
#include "utils/http_transfer.hpp"

namespace korvash::k7 {

// The fetching part of a patch run: the queued files one after another over the run's one client, each
// downloaded into the temporary folder, checked against its digest and moved into place.
//
// The digest of a download is computed on a worker thread while the next file downloads, and a file that
// matches is placed there too. The file is settled (listed as placed, or skipped on a mismatch) before
// anything is done with that next one, so the lists, the diagnostic lines and the failure reported are
// those of one file at a time; a download that could change what placing the one before does waits
// for it.
class PatchFetch {
 public:
  // The refused paths of the comparison open the skipped list.
  PatchFetch(AppHandle& app, HttpSession& session, const std::atomic<bool>& cancel,
             std::string base_url, std::filesystem::path temp_dir, std::uint64_t total_size,
             std::vector<std::string> refused)
      : app_(app),
        session_(session),
        cancel_(cancel),
        base_url_(std::move(base_url)),
        temp_dir_(std::move(temp_dir)),
        total_(total_size),
        result_{{}, std::move(refused)} {}

  Result<> fetch(const QueuedFile& queued);
  // Settles the last file and gives what the run did.
  Result<PatchResult> finish();

 private:
  // A download whose digest the worker is computing.
  struct Pending {
    const QueuedFile* queued;
    std::filesystem::path temp_file;
  };

  Result<PatchFileDownload> download(const QueuedFile& queued, const std::string& url,
                                     const std::filesystem::path& temp_file);
  Result<> settle();

  AppHandle& app_;
  HttpSession& session_;
  const std::atomic<bool>& cancel_;
  const std::string base_url_;
  const std::filesystem::path temp_dir_;
  const std::uint64_t total_;
  std::uint64_t done_ = 0;  // the sizes of the queued files downloaded or skipped so far
  DigestWorker digests_;
  std::optional<Pending> pending_;
  PatchResult result_;
};

}  // namespace korvash::k7
