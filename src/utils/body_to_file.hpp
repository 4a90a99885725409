#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "utils/http_transfer.hpp"

namespace korvash {

// Where streaming a body into a file went wrong; each download words it in its own way.
enum class BodyFault {
  request,    // no answer came (also an address that is not a valid URL); `detail` says why
  create,     // the file could not be created; `error` says why
  read,       // the body broke off; `detail` says why
  write,      // a piece could not be written, or the file not closed; `error` says why
  cancelled,  // the flag was set
};

struct BodyFailure {
  BodyFault fault;
  std::string detail;     // the client's description, for `request` and `read`
  std::error_code error;  // the system's error, for `create` and `write`
};

// The final answer and how much of its body is in the file.
struct StoredBody {
  ResponseHead head;
  std::uint64_t received = 0;  // 0 when the status is not 2xx, or the body oversized: then no file is left
  bool oversized = false;      // the body is longer than the size limit it was given
};

// After every piece written: the head of the answer and the bytes written so far.
using BodyProgressHook = std::function<void(const ResponseHead& head, std::uint64_t received)>;

// GETs `url` through `session` and streams a 2xx body into `file` (created, or emptied when it exists)
// piece by piece as it arrives, without a buffer of its own. Any other status ends the transfer before a
// file is created. When `cancel` is given and becomes set, the body stops at the next piece, or while it
// stalls. A body longer than `size_limit`, when there is one, is not the file asked for: it stops before
// its first byte beyond the limit, or at the head when its Content-Length says so, and is removed. Every
// failure removes the file too.
std::expected<StoredBody, BodyFailure> stream_body_to_file(
    HttpSession& session, const std::string& url, const std::filesystem::path& file,
    const std::atomic<bool>* cancel, const BodyProgressHook& on_piece,
    std::optional<std::uint64_t> size_limit = std::nullopt);

}  // namespace korvash
