#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "framework/http/http_scope.hpp"

namespace korvash::framework {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The most an answer's body may hold unless the request says otherwise; the page reads pictures and
// texts, never downloads.
inline constexpr std::size_t max_http_body_bytes = std::size_t{32} << 20;
// How long a request may take in all, redirects included: a record, and a picture or a package. A server
// that drips its answer slowly enough to pass the stall limit is still cut off by these.
inline constexpr std::chrono::milliseconds record_deadline = std::chrono::seconds(60);
inline constexpr std::chrono::milliseconds download_deadline = std::chrono::minutes(10);

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  HttpHeaders headers;
  std::optional<std::string> body;  // POST only
  // When set, the answer's body goes into this file (created, or emptied when it exists), without the
  // size limit of a body held in memory; `HttpResponse::body` stays empty. A download of the framework's
  // own, never the page's.
  std::optional<std::filesystem::path> body_file;
  // A body that grows past this ends the request with a failure, in memory or in `body_file`.
  std::size_t max_body_bytes = max_http_body_bytes;
  std::chrono::milliseconds deadline = record_deadline;
};

struct HttpResponse {
  long status = 0;
  HttpHeaders headers;  // names in lower case, in the order received; a repeated name appears again
  std::string body;     // the bytes, decompressed when the server compressed them
};

// A redirect chain longer than this ends the request.
inline constexpr int max_http_redirects = 10;

// The page's HTTP client, kept for the whole run: one thread of its own runs every transfer through
// one libcurl multi handle, so transfers run side by side, never on the user-interface thread, and
// reuse the connections that earlier ones left open. The scope is checked before the request and
// before every redirect, which the client follows itself; a refused address is never contacted.
class HttpClient {
 public:
  // Runs exactly once, on the client's thread.
  using Done = std::move_only_function<void(Result<HttpResponse>)>;

  explicit HttpClient(HttpScope scope);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // Ends the transfers still running; their `done` is dropped without being called.
  ~HttpClient();

  // `done` gets the final answer, of any status, or a text that names the address and why the request
  // was refused or failed.
  void fetch(HttpRequest request, Done done);

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace korvash::framework
