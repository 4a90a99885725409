/*
 * Fetches a text over HTTP with a size cap and decodes it. The head and body callbacks record why
 * they stopped the transfer, and after perform those records decide the failure before the
 * client's own outcome does.
 */
#include "utils/text_fetch.hpp"

#include <fmt/format.h>

#include <optional>

#include "utils/content_type.hpp"
#include "utils/text_decoding.hpp"

namespace korvash {

std::expected<std::string, TextFetchFailure> fetch_text(HttpSession& session, const std::string& url) {
  HttpTransfer transfer(session, url);
  std::optional<long> refused_status;
  bool too_large = false;
  std::string body;
  transfer.on_head([&](const ResponseHead& head) {
    if (!head.succeeded()) refused_status = head.status;
    // The check uses the head alone, so an announced length over the limit is refused before any
    // body arrives.
    too_large = head.content_length && *head.content_length > kMaxTextBytes;
    return head.succeeded() && !too_large;
  });
  transfer.on_body([&](std::string_view piece) {
    too_large = body.size() + piece.size() > kMaxTextBytes;
    if (!too_large) body.append(piece);
    return !too_large;
  });
  const Result<> outcome = transfer.perform();
  // This is checked ahead of the outcome, so a transfer stopped on purpose is reported by its own
  // cause.
  if (refused_status) return std::unexpected(TextFetchFailure{TextFetchFault::status, *refused_status, {}});
  if (too_large) {
    return std::unexpected(
        TextFetchFailure{TextFetchFault::body, 0,
                         fmt::format("The response is larger than the {} MiB allowed for it.",
                                     kMaxTextBytes / (1024 * 1024))});
  }
  if (!outcome) {
    const auto fault = transfer.head_received() ? TextFetchFault::body : TextFetchFault::request;
    return std::unexpected(TextFetchFailure{fault, 0, outcome.error()});
  }
  const auto content_type = transfer.header("Content-Type");
  const auto charset = content_type ? content_type_charset(*content_type) : std::nullopt;
  return decode_text(body, charset.value_or(""));
}

}  // namespace korvash
