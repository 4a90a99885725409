#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "utils/app_handle.hpp"
#include "platform/result.hpp"

namespace korvash {

// What a failed download leaves behind. A cancelled one never leaves anything.
enum class PartialDownload {
  // The body is written at the destination itself, and a failure keeps what was written there.
  kept,
  // The body is written beside the destination under a temporary name and moved into place only once
  // it is complete, so that the destination never holds a partial file; every failure removes it.
  discarded,
};

// Streams the body of a GET for `url` towards `destination`, piece by piece as it arrives, and sends
// `progress_info` after every piece when `app` is given. Runs on the calling thread until the transfer
// ends. When `cancel` is given and becomes set, the download stops with "CANCELLED" and the file is
// removed: at the next piece, or while the body stalls.
Result<> download_to_file(const std::string& url, const std::filesystem::path& destination,
                          AppHandle* app, const std::atomic<bool>* cancel, PartialDownload policy);

// The download of the game's own files, into the launcher's temporary folder, which is emptied at every
// start: a failure other than a cancel leaves what was written.
Result<> download_with_progress(const std::string& url, const std::filesystem::path& destination,
                                AppHandle* app, const std::atomic<bool>* cancel);

}  // namespace korvash
