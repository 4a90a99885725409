/*
 * Fetches an edition's remote version text and the Last-Modified header of a URL over HTTP.
 * fetch_remote_version runs a GET through fetch_text on a fresh session and trims the body with
 * trim_white_space, and each kind of failure gets its own message. fetch_last_modified sends a
 * HEAD on its own transfer and reads one header from the answer.
 */
#include "main/remote_version.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "utils/http_transfer.hpp"
#include "utils/text_fetch.hpp"

namespace korvash {
namespace {

std::string fetch_failure(const std::string& url, const std::string& detail) {
  return fmt::format("Failed to fetch remote version from `{}`.\n{}", url, detail);
}

// Drops leading and trailing characters with the Unicode White_Space property. `text` is valid UTF-8.
std::string trim_white_space(const std::string& text) {
  // ICU's U8 macros read the text as unsigned 8-bit units, with int32_t offsets.
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t start = 0;
  while (start < length) {
    int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    if (!u_isUWhiteSpace(c)) break;
    start = next;
  }
  int32_t end = length;
  while (end > start) {
    int32_t previous = end;
    UChar32 c = 0;
    // U8_PREV never steps below `start`, so the two scans cannot cross; for all-white-space text
    // `start` reaches `length`, this loop does not run and the result is empty.
    U8_PREV(bytes, start, previous, c);
    if (!u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

Result<std::string> fetch_remote_version(std::string version_url) {
  HttpSession session;
  const auto text = fetch_text(session, version_url);
  if (text) return trim_white_space(*text);
  const TextFetchFailure& failure = text.error();
  // Request and status faults name the URL; a body fault falls through to the message after the
  // switch.
  switch (failure.fault) {
    case TextFetchFault::request:
      return fail(fetch_failure(version_url, failure.detail));
    case TextFetchFault::status:
      return fail(fetch_failure(version_url, fmt::format("HTTP status {}", failure.status)));
    case TextFetchFault::body:
      break;
  }
  return fail(fmt::format("Failed to read remote version response.\n{}", failure.detail));
}

Result<std::optional<std::string>> fetch_last_modified(std::string url) {
  HttpTransfer transfer(url);
  transfer.request_head_only();
  if (const Result<> outcome = transfer.perform(); !outcome) {
    return fail(fmt::format("Failed to send HEAD request to `{}`.\n{}", url, outcome.error()));
  }
  auto value = transfer.header("Last-Modified");
  // A header holding anything but visible text counts as absent, not as an error.
  if (value && !is_visible_header_text(*value)) return std::nullopt;
  return value;
}

}  // namespace korvash
