#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <system_error>

#include "base/result.hpp"
#include "framework/http/http_client.hpp"
#include "utils/file_handle.hpp"

namespace korvash::framework {

// Refuses what the client does not send: a method other than GET and POST, a GET with a body, a header
// name that is no token, a header value with a line break or NUL, and the headers the client writes.
Result<> check_http_request(const HttpRequest& request);

// One request of the page, through all its redirects: each hop on a libcurl handle of its own, which
// the client's multi handle runs.
struct CurlTransfer {
  using Clock = std::chrono::steady_clock;

  HttpRequest request;  // as the current hop sends it
  std::string url;      // the current hop's admitted address
  int redirects = 0;
  Clock::time_point started = Clock::now();
  std::size_t body_bytes = 0;  // of the current hop
  HttpClient::Done done;

  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  HttpResponse response;
  bool too_large = false;
  File sink;  // where the body goes when the request names a file
  std::error_code write_error;
  char error[CURL_ERROR_SIZE] = {};

  CurlTransfer() = default;
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;
  ~CurlTransfer() { end_hop(); }

  void end_hop();
  // What is left of the request's deadline for the next hop, at least a millisecond.
  long remaining_ms() const;
  bool past_deadline() const { return Clock::now() - started >= request.deadline; }
  // The request as libcurl is to send it. A hop's body replaces what an earlier hop wrote to the file.
  bool configure();
  std::string describe(CURLcode code) const;
  HttpHeaders received_headers() const;
  // The request of the next hop, as a browser would send it after a redirect with `status`.
  void follow(long status, const std::string& target);

 private:
  static std::size_t receive_body(char* data, std::size_t size, std::size_t count, void* self);
};

}  // namespace korvash::framework
