#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash {

// The head of the final answer of a transfer, after any redirects.
struct ResponseHead {
  long status = 0;
  // None when the answer gives no Content-Length.
  std::optional<std::uint64_t> content_length;

  bool succeeded() const { return status >= 200 && status <= 299; }
  bool operator==(const ResponseHead&) const = default;
};

// Whether a header value holds only visible ASCII characters and tabs, the only values read as text.
bool is_visible_header_text(std::string_view value);

// A client for requests made one after another: the transfers made with it share one libcurl handle,
// which keeps its connections open between them, so a run of requests to one server uses one connection.
// One transfer at a time, on one thread at a time.
class HttpSession {
 public:
  HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;
  ~HttpSession();

 private:
  friend class HttpTransfer;
  void* handle_;  // libcurl's easy handle, which its interface types as void
};

// One HTTP request with the launcher's client defaults: a libcurl handle of its own or the session's,
// redirects followed (at most 10, over http and https only, and from an https address over https only),
// the system's CA store and proxy variables as libcurl reads them, and no header of ours. It ends when
// connecting or the server stalls beyond the limits of `transfer_settings()`; there is no limit on the
// whole. Each hook may end the transfer by returning false.
class HttpTransfer {
 public:
  // Once, when the head of the final answer is complete, before any of its body.
  using HeadHook = std::function<bool(const ResponseHead&)>;
  // For every piece of the body as it arrives; never with an empty piece.
  using BodyHook = std::function<bool(std::string_view)>;
  // Often while the transfer runs, and about once a second while nothing arrives.
  using WaitHook = std::function<bool()>;

  explicit HttpTransfer(const std::string& url);
  // Runs on the session's handle; the session must outlive the transfer.
  HttpTransfer(HttpSession& session, const std::string& url);
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  ~HttpTransfer();

  // Sends HEAD instead of GET.
  void request_head_only();
  // The most the client hands over as one piece of the body.
  void set_receive_buffer_size(long bytes);
  void on_head(HeadHook hook);
  void on_body(BodyHook hook);
  void on_wait(WaitHook hook);

  // Runs the transfer to its end on this thread. The error is the client's description of what went
  // wrong, also when a hook ended the transfer; a stall, a connection that timed out and a refused
  // redirect are first told in the player's words.
  Result<> perform();

  // Whether the head of the final answer arrived, so a failure came while its body was read.
  bool head_received() const;
  // The first header of that name in the final answer, without surrounding white space.
  std::optional<std::string> header(const char* name) const;

 private:
  struct Curl;
  std::unique_ptr<Curl> curl_;
};

}  // namespace korvash
