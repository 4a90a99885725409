#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "utils/app_handle.hpp"

namespace korvash {

// Where a download writes its body while it arrives. Either way, a failed download leaves no file of its
// own behind.
enum class BodyPlacement {
  // At the destination itself.
  at_destination,
  // Beside the destination under a hidden temporary name, moved into place only once complete, so that
  // the destination never holds a partial file and an earlier file there stays as it was until then.
  beside_destination,
};

// Streams the body of a GET for `url` towards `destination`, piece by piece as it arrives, and sends
// `progress_info` after every piece when `app` is given. Runs on the calling thread until the transfer
// ends. When `cancel` is given and becomes set, the download stops with "CANCELLED": at the next piece,
// or while the body stalls. A server that stops sending ends it once the stall limit of
// `transfer_settings()` runs out.
Result<> download_to_file(const std::string& url, const std::filesystem::path& destination, AppHandle* app,
                          const std::atomic<bool>* cancel, BodyPlacement placement);

// The download of the game's own files, into the launcher's temporary folder, written at the destination.
Result<> download_with_progress(const std::string& url, const std::filesystem::path& destination,
                                AppHandle* app, const std::atomic<bool>* cancel);

}  // namespace korvash
