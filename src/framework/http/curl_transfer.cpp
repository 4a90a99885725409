/*
 * Holds one page request's libcurl state across its redirects. check_http_request vets the request
 * before any handle is made. configure builds one hop's easy handle and header list, and
 * receive_body streams that hop's body into memory or a file under a size cap. When a hop ends,
 * end_hop frees its resources and follow rewrites the request for the next hop. describe turns the
 * final libcurl code, or a recorded write or size failure, into the message the page sees.
 */
#include "framework/http/curl_transfer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/os_error.hpp"
#include "utils/web_address.hpp"

namespace korvash::framework {
namespace {

// A server that accepts no connection within this time is taken as unreachable.
constexpr long connect_timeout_seconds = 15;
// A transfer that receives nothing for this long has stalled.
constexpr long stall_seconds = 30;
// Larger pieces of a body going to a file keep its writes few.
constexpr long file_piece_bytes = 512 * 1024;

// Headers that describe the transfer itself, which the client writes.
constexpr std::array<std::string_view, 5> client_headers{"connection", "content-length", "expect", "host",
                                                         "transfer-encoding"};
// Headers about a body, dropped with it when a redirect turns the request into a GET.
constexpr std::array<std::string_view, 4> body_headers{"content-encoding", "content-language",
                                                       "content-location", "content-type"};

// ASCII lower-casing for case-insensitive comparison of header names; passing unsigned char keeps
// tolower defined for bytes above 127.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The name is lowered before the search, so the tables must hold lower-case names for the match to
// be case-insensitive.
template <std::size_t count>
bool is_one_of(const std::array<std::string_view, count>& names, std::string_view name) {
  return std::ranges::find(names, lower_case(name)) != names.end();
}

// An HTTP token is at least one character, each a letter, a digit or one of the listed marks.
// "X-Key" passes, while "X Key" and "" fail.
bool is_token(std::string_view text) {
  constexpr std::string_view marks = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::ranges::all_of(text, [&](unsigned char c) {
    return std::isalnum(c) || marks.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// Compares scheme, host and port. If either address fails to parse, the two count as different
// origins, so follow drops the Authorization header.
bool same_origin(const std::string& a, const std::string& b) {
  auto first = parse_web_address(a);
  auto second = parse_web_address(b);
  return first && second && first->scheme == second->scheme && first->host == second->host &&
         first->port == second->port;
}

// Gives configure a body that outlives the transfer when the request has none, since libcurl keeps
// the POSTFIELDS pointer instead of copying it.
const std::string empty_body;

}  // namespace

// Headers are checked in order, and the refusal names the first bad one.
Result<> check_http_request(const HttpRequest& request) {
  if (request.method != "GET" && request.method != "POST") return fail("The method must be GET or POST.");
  if (request.method == "GET" && request.body) return fail("A GET request has no body.");
  for (const auto& [name, value] : request.headers) {
    if (!is_token(name)) return fail(fmt::format("\"{}\" is not a header name.", name));
    // The three-character view includes the NUL, which the string literal alone would end before.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return fail(fmt::format("The value of the header {} holds a line break or NUL.", name));
    if (is_one_of(client_headers, name))
      return fail(fmt::format("The header {} is the client's to write.", name));
  }
  return {};
}

// Leaves the transfer ready for another configure: the file sink is closed, the handle and header
// list freed, and the per-hop response, byte count and error text cleared. The destructor also
// runs it, possibly after an earlier end_hop has already nulled both handles.
void CurlTransfer::end_hop() {
  sink.reset();
  curl_easy_cleanup(easy);
  easy = nullptr;
  curl_slist_free_all(header_list);
  header_list = nullptr;
  response = {};
  body_bytes = 0;
  error[0] = '\0';
}

// The deadline minus the time elapsed since the first hop, clamped to 1 ms because libcurl reads a
// timeout of 0 as no timeout. With a 30000 ms deadline, 29990 ms elapsed gives 10; 30500 ms
// elapsed gives 1.
long CurlTransfer::remaining_ms() const {
  const auto left =
      request.deadline - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  return std::max(1L, static_cast<long>(left.count()));
}

// libcurl's write callback, with the transfer passed as WRITEDATA. Returning fewer bytes than
// given makes libcurl end the hop with a write error, which describe then explains through
// too_large or write_error. With a 1 MiB cap and 1,040,000 bytes already received, a 16,384-byte
// piece would reach 1,056,384 and stops the transfer.
std::size_t CurlTransfer::receive_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const std::size_t length = size * count;
  if (transfer.body_bytes + length > transfer.request.max_body_bytes) {
    transfer.too_large = true;
    return 0;
  }
  transfer.body_bytes += length;
  if (transfer.sink) {
    if (std::fwrite(data, 1, length, transfer.sink.get()) == length) return length;
    transfer.write_error = std::error_code(errno, std::system_category());
    return 0;
  }
  transfer.response.body.append(data, length);
  return length;
}

// Returns false when the file cannot be created, which sets write_error, or when libcurl refuses a
// handle or option; begin_hop tells the two apart by write_error.
bool CurlTransfer::configure() {
  if (request.body_file) {
    auto file = create_file_for_write(*request.body_file);
    if (!file) {
      write_error = file.error();
      return false;
    }
    sink = std::move(*file);
  }
  easy = curl_easy_init();
  if (easy == nullptr) return false;
  bool has_content_type = false;
  // Header names and values pass through as the page gave them, since check_http_request has
  // already refused line breaks and the names the client writes.
  for (const auto& [name, value] : request.headers) {
    has_content_type = has_content_type || lower_case(name) == "content-type";
    // libcurl sends "Name;" as a header with an empty value, and drops "Name:".
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    header_list = curl_slist_append(header_list, line.c_str());
  }
  if (request.method == "POST") {
    // As a browser types a text body; libcurl would claim a form.
    if (!has_content_type)
      header_list = curl_slist_append(header_list, "Content-Type: text/plain;charset=UTF-8");
    // No waiting for a "100 Continue" that many servers never send.
    header_list = curl_slist_append(header_list, "Expect:");
  }
  // A GET gets the empty body, though only a POST hands a body to libcurl.
  const std::string& body = request.body ? *request.body : empty_body;
  CURLcode setup = CURLE_OK;
  // After the first failing option the remaining ones are skipped, and that single result decides
  // configure's answer.
  auto set = [&](CURLoption option, auto value) {
    if (setup == CURLE_OK) setup = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_ERRORBUFFER, error);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT, connect_timeout_seconds);
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, stall_seconds);
  set(CURLOPT_TIMEOUT_MS, remaining_ms());
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
  // Only a file sink gets the larger receive buffer; a body kept in memory uses libcurl's default.
  if (sink) set(CURLOPT_BUFFERSIZE, file_piece_bytes);
  // Every encoding libcurl can undo; the page gets the body as the server meant it.
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(CURLOPT_HTTPHEADER, header_list);
  set(CURLOPT_WRITEFUNCTION, &CurlTransfer::receive_body);
  set(CURLOPT_WRITEDATA, this);
  if (request.method == "POST") {
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_POSTFIELDS, body.c_str());
  }
  return setup == CURLE_OK;
}

// Picks the cause in priority order: a file write failure first, then the size cap, then the
// deadline. The size cap may be caught by receive_body or by libcurl's own file-size check.
// Otherwise it uses libcurl's error text, or its generic text for the code; a timeout from the
// connect or stall limit before the deadline lands there.
std::string CurlTransfer::describe(CURLcode code) const {
  if (write_error)
    return fmt::format("The answer from {} could not be written to {}: {}", url, request.body_file->string(),
                       platform::os_error_text(write_error));
  if (too_large || code == CURLE_FILESIZE_EXCEEDED)
    return fmt::format("The answer from {} is larger than {} MiB.", url, request.max_body_bytes >> 20);
  if (code == CURLE_OPERATION_TIMEDOUT && past_deadline())
    return fmt::format("The answer from {} did not arrive within {} seconds.", url,
                       std::chrono::duration_cast<std::chrono::seconds>(request.deadline).count());
  return fmt::format("The request to {} failed: {}.", url,
                     error[0] != '\0' ? error : curl_easy_strerror(code));
}

// Walks every header of the last response through libcurl's header API, lower-casing each name; a
// repeated header appears once per occurrence.
HttpHeaders CurlTransfer::received_headers() const {
  HttpHeaders headers;
  curl_header* previous = nullptr;
  while (curl_header* header = curl_easy_nextheader(easy, CURLH_HEADER, -1, previous)) {
    headers.emplace_back(lower_case(header->name), header->value);
    previous = header;
  }
  return headers;
}

void CurlTransfer::follow(long status, const std::string& target) {
  // A 303 always turns the request into a GET, a 301 or 302 only does so for a POST, and a 307 or
  // 308 keeps the method and body.
  const bool becomes_get = (status == 303) || ((status == 301 || status == 302) && request.method == "POST");
  if (becomes_get) {
    request.method = "GET";
    request.body.reset();
    std::erase_if(request.headers, [](const auto& header) { return is_one_of(body_headers, header.first); });
  }
  // Credentials meant for one server are not handed to another.
  if (!same_origin(url, target))
    std::erase_if(request.headers,
                  [](const auto& header) { return lower_case(header.first) == "authorization"; });
  // The caller has already admitted the target; the worker compares the redirect count with
  // max_http_redirects.
  url = target;
  ++redirects;
}

}  // namespace korvash::framework
