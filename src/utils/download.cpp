#include "utils/download.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

#include "platform/os_error.hpp"
#include "utils/file_handle.hpp"
#include "utils/http_transfer.hpp"
#include "utils/io_error.hpp"
#include "utils/progress_info.hpp"

namespace korvash {
namespace {

// Larger pieces than libcurl's default mean fewer writes and fewer events on a fast line.
constexpr long receive_buffer_size = 256 * 1024;

const char* const cancelled_text = "CANCELLED";

// Hidden and with an ending of its own, so that nothing takes an unfinished body for the file.
std::filesystem::path partial_path(const std::filesystem::path& destination) {
  return destination.parent_path() / ("." + destination.filename().string() + ".part");
}

// One download from request to closed file. The transfer's hooks record why they ended it, so the
// outcome can be told apart from the client's own failures afterwards.
class Download {
 public:
  Download(const std::string& url, const std::filesystem::path& destination, framework::AppHandle* app,
           const std::atomic<bool>* cancel, PartialDownload policy)
      : url_(url),
        destination_(destination),
        writing_(policy == PartialDownload::kept ? destination : partial_path(destination)),
        app_(app),
        cancel_(cancel),
        policy_(policy) {}

  Result<> run() {
    Result<> outcome = receive();
    if (!outcome && policy_ == PartialDownload::discarded) remove_written();
    return outcome;
  }

 private:
  Result<> receive() {
    HttpTransfer transfer(url_);
    transfer.set_receive_buffer_size(receive_buffer_size);
    transfer.on_head([this](const ResponseHead& head) { return accept(head); });
    transfer.on_body([this](std::string_view piece) { return take(piece); });
    transfer.on_wait([this] { return keep_waiting(); });
    const Result<> outcome = transfer.perform();

    if (cancelled_) return discard();
    if (failure_) return fail(*failure_);
    if (!outcome) {
      if (!file_)
        return fail(fmt::format("Failed to initialize download from `{}`.\n{}", url_, outcome.error()));
      // The flag is looked at before the failed read, as it is before every piece.
      if (cancel_requested()) return discard();
      return fail(fmt::format("Error while downloading file.\n{}", outcome.error()));
    }
    if (current_ == 0) {
      return fail(fmt::format("Downloaded 0 bytes from `{}`. The file may not exist on the server.", url_));
    }
    if (const std::error_code error = close_file(std::move(file_))) return fail(write_failure(error));
    if (policy_ == PartialDownload::discarded) {
      std::error_code error;
      std::filesystem::rename(writing_, destination_, error);
      if (error) return fail(creation_failure(error));
    }
    return {};
  }

  bool accept(const ResponseHead& head) {
    if (!head.succeeded()) {
      failure_ = fmt::format("Download failed with HTTP status {} for `{}`.", head.status, url_);
      return false;
    }
    content_length_ = head.content_length;
    total_ = head.content_length.value_or(0);
    auto created = create_file_for_write(writing_);
    if (!created) {
      failure_ = creation_failure(created.error());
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
    current_ += piece.size();
    if (total_ != 0) current_ = std::min(current_, total_);
    emit_progress(app_, {ProgressState::downloading, total_, current_});
    return true;
  }

  // Between pieces: a set flag ends a body that is still to come, even one the server has stopped
  // sending. Before the head, and once the whole announced body is in, the flag waits for the pieces.
  bool keep_waiting() {
    if (!file_ || body_complete() || !cancel_requested()) return true;
    cancelled_ = true;
    return false;
  }

  bool body_complete() const { return content_length_ && received_ >= *content_length_; }

  bool cancel_requested() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }

  Result<> discard() {
    remove_written();
    return fail(cancelled_text);
  }

  // An error of the removal is ignored: the failure that led here is the one to report.
  void remove_written() {
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(writing_, ignored);
  }

  // The player is told about the file asked for, whatever name its body was written under.
  std::string creation_failure(const std::error_code& error) const {
    return io_error_message(fmt::format("Failed to create file `{}`.", destination_.string()), error);
  }

  static std::string write_failure(const std::error_code& error) {
    return fmt::format("Error while writing to file.\n{}", platform::os_error_text(error));
  }

  const std::string& url_;
  const std::filesystem::path& destination_;
  const std::filesystem::path writing_;
  framework::AppHandle* app_;
  const std::atomic<bool>* cancel_;
  const PartialDownload policy_;

  File file_;
  std::optional<std::string> failure_;
  bool cancelled_ = false;
  std::optional<std::uint64_t> content_length_;
  std::uint64_t total_ = 0;
  std::uint64_t current_ = 0;
  std::uint64_t received_ = 0;
};

}  // namespace

Result<> download_to_file(const std::string& url, const std::filesystem::path& destination,
                          framework::AppHandle* app, const std::atomic<bool>* cancel,
                          PartialDownload policy) {
  return Download(url, destination, app, cancel, policy).run();
}

Result<> download_with_progress(const std::string& url, const std::filesystem::path& destination,
                                framework::AppHandle* app, const std::atomic<bool>* cancel) {
  return download_to_file(url, destination, app, cancel, PartialDownload::kept);
}

}  // namespace korvash
