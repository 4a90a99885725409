/*
 * Downloads one patch file into its temporary file and sorts the outcome. Request, file, stream
 * and cancel faults fail the run with a message. A 2xx or 4xx answer is returned with its status
 * and an oversize flag, and any other status fails the run.
 */
#include "app_profile/k7/patch_file_download.hpp"

#include <fmt/format.h>

#include "platform/os_error.hpp"
#include "utils/body_to_file.hpp"
#include "utils/cancelled.hpp"

namespace korvash::k7 {
namespace {

// A 4xx answer means a file the run skips, not a failure of the run.
bool is_client_error(long status) {
  return status >= 400 && status <= 499;
}

std::string body_failure(const BodyFailure& failure, const std::string& url,
                         const std::filesystem::path& temp_file) {
  switch (failure.fault) {
    case BodyFault::request:
      return fmt::format("Failed to download `{}`.\n{}", url, failure.detail);
    case BodyFault::create:
      return fmt::format("Failed to create `{}`.\n{}", temp_file.string(),
                         platform::os_error_text(failure.error));
    case BodyFault::read:
      return fmt::format("Streaming error.\n{}", failure.detail);
    case BodyFault::write:
      return fmt::format("Write error.\n{}", platform::os_error_text(failure.error));
    case BodyFault::cancelled:
      break;
  }
  // Cancellation fails with the same kCancelled text the run's other cancel checks use.
  return kCancelled;
}

}  // namespace

Result<PatchFileDownload> download_patch_file(HttpSession& session, const std::string& url,
                                              const std::filesystem::path& temp_file, std::uint64_t size,
                                              const std::atomic<bool>& cancel,
                                              const std::function<void(std::uint64_t)>& on_received) {
  const auto body = stream_body_to_file(
      session, url, temp_file, &cancel,
      [&](const ResponseHead&, std::uint64_t received) { on_received(received); }, size);
  if (!body) return fail(body_failure(body.error(), url, temp_file));
  const long status = body->head.status;
  // For example, a 404 is returned for skipping, while a 500 fails the whole run.
  if (!body->head.succeeded() && !is_client_error(status)) {
    return fail(fmt::format("Download failed with HTTP {} for `{}`.", status, url));
  }
  return PatchFileDownload{status, body->oversized};
}

}  // namespace korvash::k7
