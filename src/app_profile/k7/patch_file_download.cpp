#include "app_profile/k7/patch_file_download.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/os_error.hpp"
#include "utils/file_handle.hpp"

namespace korvash::k7 {
namespace {

// Larger pieces than libcurl's default mean fewer writes and fewer events on a fast line.
constexpr long receive_buffer_size = 256 * 1024;

bool is_client_error(long status) {
  return status >= 400 && status <= 499;
}

// One file from request to closed temporary file. The hooks record why they ended the transfer, so the
// outcome can be told apart from the client's own failures afterwards.
class PatchFileTransfer {
 public:
  PatchFileTransfer(const std::string& url, const std::filesystem::path& temp_file,
                    const std::atomic<bool>& cancel, const std::function<void(std::uint64_t)>& on_received)
      : url_(url), temp_file_(temp_file), cancel_(cancel), on_received_(on_received) {}

  Result<PatchFileDownload> run(HttpSession& session) {
    HttpTransfer transfer(session, url_);
    transfer.set_receive_buffer_size(receive_buffer_size);
    transfer.on_head([this](const ResponseHead& head) { return accept(head); });
    transfer.on_body([this](std::string_view piece) { return take(piece); });
    transfer.on_wait([this] { return keep_waiting(); });
    const Result<> outcome = transfer.perform();

    if (cancelled_) return discard();
    if (failure_) return fail(*failure_);
    if (is_client_error(status_)) return PatchFileDownload{status_};
    if (!outcome) {
      if (!transfer.head_received())
        return fail(fmt::format("Failed to download `{}`.\n{}", url_, outcome.error()));
      // The flag is looked at before a failed piece, as it is before every piece.
      if (cancel_requested()) return discard();
      return fail(fmt::format("Streaming error.\n{}", outcome.error()));
    }
    if (const std::error_code error = close_file(std::move(file_))) return fail(write_failure(error));
    return PatchFileDownload{status_};
  }

 private:
  bool accept(const ResponseHead& head) {
    status_ = head.status;
    if (is_client_error(head.status)) return false;
    if (!head.succeeded()) {
      failure_ = fmt::format("Download failed with HTTP {} for `{}`.", head.status, url_);
      return false;
    }
    content_length_ = head.content_length;
    auto created = create_file_for_write(temp_file_);
    if (!created) {
      failure_ = fmt::format("Failed to create `{}`.\n{}", temp_file_.string(),
                             platform::os_error_text(created.error()));
      return false;
    }
    file_ = std::move(*created);
    return true;
  }

  bool take(std::string_view piece) {
    if (cancel_requested()) {
      cancelled_ = true;
      return false;
    }
    if (std::fwrite(piece.data(), 1, piece.size(), file_.get()) != piece.size()) {
      failure_ = write_failure({errno, std::system_category()});
      return false;
    }
    received_ += piece.size();
    on_received_(received_);
    return true;
  }

  // A body the server has stopped sending still ends at a set flag; a body that is wholly in waits for
  // its last pieces to be taken.
  bool keep_waiting() {
    if (!file_ || body_complete() || !cancel_requested()) return true;
    cancelled_ = true;
    return false;
  }

  bool body_complete() const { return content_length_ && received_ >= *content_length_; }
  bool cancel_requested() const { return cancel_.load(); }

  Result<PatchFileDownload> discard() {
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(temp_file_, ignored);
    return fail(kCancelled);
  }

  static std::string write_failure(const std::error_code& error) {
    return fmt::format("Write error.\n{}", platform::os_error_text(error));
  }

  const std::string& url_;
  const std::filesystem::path& temp_file_;
  const std::atomic<bool>& cancel_;
  const std::function<void(std::uint64_t)>& on_received_;

  File file_;
  long status_ = 0;
  std::optional<std::string> failure_;
  bool cancelled_ = false;
  std::optional<std::uint64_t> content_length_;
  std::uint64_t received_ = 0;
};

}  // namespace

Result<PatchFileDownload> download_patch_file(HttpSession& session, const std::string& url,
                                              const std::filesystem::path& temp_file,
                                              const std::atomic<bool>& cancel,
                                              const std::function<void(std::uint64_t)>& on_received) {
  return PatchFileTransfer(url, temp_file, cancel, on_received).run(session);
}

}  // namespace korvash::k7
