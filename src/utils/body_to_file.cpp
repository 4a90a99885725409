#include "utils/body_to_file.hpp"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "utils/file_handle.hpp"

namespace korvash {
namespace {

// Larger pieces than libcurl's default mean fewer writes and fewer events on a fast line.
constexpr long receive_buffer_size = 256 * 1024;

// One body from request to closed file. The transfer's hooks record why they ended it, so the outcome
// can be told apart from the client's own failures afterwards.
class BodyTransfer {
 public:
  BodyTransfer(const std::filesystem::path& file, const std::atomic<bool>* cancel,
               const BodyProgressHook& on_piece, std::optional<std::uint64_t> size_limit)
      : path_(file), cancel_(cancel), on_piece_(on_piece), size_limit_(size_limit) {}

  std::expected<StoredBody, BodyFailure> run(HttpSession& session, const std::string& url) {
    HttpTransfer transfer(session, url);
    transfer.set_receive_buffer_size(receive_buffer_size);
    transfer.on_head([this](const ResponseHead& head) { return accept(head); });
    transfer.on_body([this](std::string_view piece) { return take(piece); });
    transfer.on_wait([this] { return keep_waiting(); });
    const Result<> outcome = transfer.perform();

    if (cancelled_) return discard(cancelled());
    if (failure_) return discard(std::move(*failure_));
    if (refused_) return StoredBody{head_, 0};
    if (oversized_) {
      remove_file();
      return StoredBody{head_, 0, true};
    }
    if (!outcome) {
      if (!file_) return std::unexpected(BodyFailure{BodyFault::request, outcome.error(), {}});
      // The flag is looked at before the failed read, as it is before every piece.
      if (cancel_requested()) return discard(cancelled());
      return discard(BodyFailure{BodyFault::read, outcome.error(), {}});
    }
    if (const std::error_code error = close_file(std::move(file_)))
      return discard(BodyFailure{BodyFault::write, {}, error});
    return StoredBody{head_, received_};
  }

 private:
  bool accept(const ResponseHead& head) {
    head_ = head;
    if (!head.succeeded()) {
      refused_ = true;
      return false;
    }
    if (head.content_length && exceeds_limit(*head.content_length)) {
      oversized_ = true;
      return false;
    }
    auto created = create_file_for_write(path_);
    if (!created) {
      failure_ = BodyFailure{BodyFault::create, {}, created.error()};
      return false;
    }
    file_ = std::move(*created);
    created_ = true;
    return true;
  }

  bool take(std::string_view piece) {
    if (cancel_requested()) {
      cancelled_ = true;
      return false;
    }
    if (exceeds_limit(received_ + piece.size())) {
      oversized_ = true;
      return false;
    }
    if (std::fwrite(piece.data(), 1, piece.size(), file_.get()) != piece.size()) {
      failure_ = BodyFailure{BodyFault::write, {}, {errno, std::system_category()}};
      return false;
    }
    received_ += piece.size();
    on_piece_(head_, received_);
    return true;
  }

  // Between pieces: a set flag ends a body that is still to come, even one the server has stopped
  // sending. Before the head, and once the whole announced body is in, the flag waits for the pieces.
  bool keep_waiting() {
    if (!file_ || body_complete() || !cancel_requested()) return true;
    cancelled_ = true;
    return false;
  }

  bool body_complete() const { return head_.content_length && received_ >= *head_.content_length; }

  bool exceeds_limit(std::uint64_t size) const { return size_limit_ && size > *size_limit_; }

  bool cancel_requested() const { return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed); }

  static BodyFailure cancelled() { return BodyFailure{BodyFault::cancelled, {}, {}}; }

  // Once the file exists, a failure takes it away: what is left of a broken body is of no use to anyone,
  // and must not be taken for the file.
  std::unexpected<BodyFailure> discard(BodyFailure failure) {
    remove_file();
    return std::unexpected(std::move(failure));
  }

  // An error of the removal is ignored: what led to it is what is reported.
  void remove_file() {
    file_.reset();
    if (!created_) return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

  const std::filesystem::path& path_;
  const std::atomic<bool>* cancel_;
  const BodyProgressHook& on_piece_;

  const std::optional<std::uint64_t> size_limit_;

  File file_;
  bool created_ = false;
  ResponseHead head_;
  bool refused_ = false;
  bool oversized_ = false;
  bool cancelled_ = false;
  std::optional<BodyFailure> failure_;
  std::uint64_t received_ = 0;
};

}  // namespace

std::expected<StoredBody, BodyFailure> stream_body_to_file(HttpSession& session, const std::string& url,
                                                           const std::filesystem::path& file,
                                                           const std::atomic<bool>* cancel,
                                                           const BodyProgressHook& on_piece,
                                                           std::optional<std::uint64_t> size_limit) {
  return BodyTransfer(file, cancel, on_piece, size_limit).run(session, url);
}

}  // namespace korvash
