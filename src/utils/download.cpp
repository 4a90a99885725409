#include "utils/download.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "platform/os_error.hpp"
#include "utils/body_to_file.hpp"
#include "utils/cancelled.hpp"
#include "utils/io_error.hpp"
#include "utils/progress_info.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// Hidden and with an ending of its own, so that nothing takes an unfinished body for the file.
fs::path partial_path(const fs::path& destination) {
  return destination.parent_path() / ("." + destination.filename().string() + ".part");
}

// The player is told about the file asked for, whatever name its body was written under.
std::string creation_failure(const fs::path& destination, const std::error_code& error) {
  return io_error_message(fmt::format("Failed to create file `{}`.", destination.string()), error);
}

std::string body_failure(const BodyFailure& failure, const std::string& url, const fs::path& destination) {
  switch (failure.fault) {
    case BodyFault::request:
      return fmt::format("Failed to initialize download from `{}`.\n{}", url, failure.detail);
    case BodyFault::create:
      return creation_failure(destination, failure.error);
    case BodyFault::read:
      return fmt::format("Error while downloading file.\n{}", failure.detail);
    case BodyFault::write:
      return fmt::format("Error while writing to file.\n{}", platform::os_error_text(failure.error));
    case BodyFault::cancelled:
      break;
  }
  return kCancelled;
}

// `progress_info` after every piece: `current` never passes a total the answer gives.
void report_piece(AppHandle* app, const ResponseHead& head, std::uint64_t received) {
  const std::uint64_t total = head.content_length.value_or(0);
  emit_progress(app, {ProgressState::downloading, total, total != 0 ? std::min(received, total) : received});
}

}  // namespace

Result<> download_to_file(const std::string& url, const fs::path& destination, AppHandle* app,
                          const std::atomic<bool>* cancel, BodyPlacement placement) {
  const fs::path writing =
      placement == BodyPlacement::at_destination ? destination : partial_path(destination);
  HttpSession session;
  const auto body = stream_body_to_file(
      session, url, writing, cancel,
      [app](const ResponseHead& head, std::uint64_t received) { report_piece(app, head, received); });
  if (!body) return fail(body_failure(body.error(), url, destination));
  if (!body->head.succeeded()) {
    return fail(fmt::format("Download failed with HTTP status {} for `{}`.", body->head.status, url));
  }
  // Errors of the removals are ignored: the failure that led there is the one to report.
  std::error_code ignored;
  if (body->received == 0) {
    fs::remove(writing, ignored);
    return fail(fmt::format("Downloaded 0 bytes from `{}`. The file may not exist on the server.", url));
  }
  // A body written under another name takes the destination's only now that it is complete.
  if (writing != destination) {
    std::error_code error;
    fs::rename(writing, destination, error);
    if (error) {
      fs::remove(writing, ignored);
      return fail(creation_failure(destination, error));
    }
  }
  return {};
}

Result<> download_with_progress(const std::string& url, const std::filesystem::path& destination,
                                AppHandle* app, const std::atomic<bool>* cancel) {
  return download_to_file(url, destination, app, cancel, BodyPlacement::at_destination);
}

}  // namespace korvash
