#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "framework/app_handle.hpp"
#include "platform/result.hpp"

namespace korvash {

// Streams the body of a GET for `url` into `destination`, piece by piece as it arrives, and sends
// `progress_info` after every piece when `app` is given. Runs on the calling thread until the transfer
// ends. When `cancel` is given and becomes set, the download stops with "CANCELLED" and the file is
// removed: at the next piece, or while the body stalls. Every other failure leaves what was written.
Result<> download_with_progress(const std::string& url, const std::filesystem::path& destination,
                                framework::AppHandle* app, const std::atomic<bool>* cancel);

}  // namespace korvash
