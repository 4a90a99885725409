#include "utils/http_transfer.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

#include "utils/transfer_settings.hpp"

namespace korvash {
namespace {

constexpr long max_redirects = 10;

void initialize_curl_once() {
  // libcurl's global set-up must run once before the first handle; a static runs it exactly once.
  [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextFree {
  void operator()(char* text) const { curl_free(text); }
};

// The address as libcurl is to request it. A web address may hold spaces and characters outside ASCII,
// which HTTP clients send percent-encoded; libcurl refuses a space and would send the other bytes raw. A
// text libcurl cannot parse is handed over as it is, so the transfer fails with libcurl's own error.
std::string request_url(const std::string& url) {
  std::string spaces_encoded;
  for (const char c : url) {
    if (c == ' ') {
      spaces_encoded.append("%20");
    } else {
      spaces_encoded.push_back(c);
    }
  }
  const std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
  char* encoded = nullptr;
  const bool understood =
      parsed != nullptr &&
      curl_url_set(parsed.get(), CURLUPART_URL, spaces_encoded.c_str(), CURLU_URLENCODE) == CURLUE_OK &&
      curl_url_get(parsed.get(), CURLUPART_URL, &encoded, 0) == CURLUE_OK;
  const std::unique_ptr<char, CurlTextFree> owned(encoded);
  return understood ? std::string(encoded) : url;
}

std::string_view trim_header_space(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool is_visible_header_text(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte <= 0x7e);
  });
}

struct HttpTransfer::Curl {
  CURL* handle = nullptr;
  bool owns_handle = false;
  CURLcode setup = CURLE_OK;
  char error_text[CURL_ERROR_SIZE] = {};
  HeadHook head_hook;
  BodyHook body_hook;
  WaitHook wait_hook;
  bool head_received = false;
  bool block_has_location = false;
  bool secure_origin = false;
  bool redirected = false;
  // A hook's exception may not unwind through libcurl; it is carried past it instead.
  std::exception_ptr hook_exception;

  template <class Value>
  void set(CURLoption option, Value value) {
    if (setup == CURLE_OK) setup = curl_easy_setopt(handle, option, value);
  }

  void configure(const std::string& url) {
    if (handle == nullptr) {
      setup = CURLE_FAILED_INIT;
      return;
    }
    set(CURLOPT_ERRORBUFFER, error_text);
    set(CURLOPT_URL, request_url(url).c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // What was asked for over TLS is never fetched without it.
    secure_origin = starts_with_ignoring_case(url, "https:");
    set(CURLOPT_REDIR_PROTOCOLS_STR, secure_origin ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, max_redirects);
    const TransferSettings& settings = transfer_settings();
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, settings.stall_bytes_per_second);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stall_time.count()));
    if (!settings.trusted_certificates.empty())
      set(CURLOPT_CAINFO, settings.trusted_certificates.string().c_str());
    // Worker threads must not receive the signals libcurl would otherwise use for its time limits.
    set(CURLOPT_NOSIGNAL, 1L);
    // A proxy's own answer to CONNECT is not the server's head.
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_HEADERFUNCTION, &Curl::receive_header);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &Curl::receive_body);
    set(CURLOPT_WRITEDATA, this);
  }

  template <class Step>
  bool guarded(Step step) {
    try {
      return step();
    } catch (...) {
      hook_exception = std::current_exception();
      return false;
    }
  }

  // Heads of interim answers (1xx) and of redirects that the client follows are passed over; trailers
  // after the final body are too.
  bool take_header_line(std::string_view line) {
    if (head_received) return true;
    if (line == "\r\n" || line == "\n") {
      long status = 0;
      curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
      const bool interim = status >= 100 && status <= 199;
      const bool redirect = status >= 300 && status <= 399 && block_has_location;
      block_has_location = false;
      redirected = redirected || redirect;
      if (interim || redirect) return true;
      return finish_head(status);
    }
    if (starts_with_ignoring_case(line, "location:") && !trim_header_space(line.substr(9)).empty()) {
      block_has_location = true;
    }
    return true;
  }

  bool finish_head(long status) {
    head_received = true;
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    ResponseHead head{status, std::nullopt};
    if (length >= 0) head.content_length = static_cast<std::uint64_t>(length);
    return !head_hook || head_hook(head);
  }

  bool finish_head() {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return finish_head(status);
  }

  bool take_body(std::string_view piece) {
    if (piece.empty()) return true;
    if (!head_received && !finish_head()) return false;
    return !body_hook || body_hook(piece);
  }

  std::string describe(CURLcode code) const {
    return error_text[0] != '\0' ? std::string(error_text) : std::string(curl_easy_strerror(code));
  }

  // The client's description, led by what it means for the player where the client's words alone say
  // little.
  std::string explain(CURLcode code) const {
    if (code == CURLE_OPERATION_TIMEDOUT) {
      // Only the limits of the transfer settings run out: the connection's, or the stall's once the
      // request is out.
      long request_size = 0;
      curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &request_size);
      const char* meaning =
          request_size > 0 ? "The server stopped answering." : "The server could not be reached in time.";
      return std::string(meaning) + "\n" + describe(code);
    }
    if (code == CURLE_UNSUPPORTED_PROTOCOL && secure_origin && redirected) {
      return "The server redirected the secure (https) address to one that is not secure, which is refused.";
    }
    return describe(code);
  }

  static std::size_t receive_header(char* data, std::size_t size, std::size_t count, void* self) {
    auto& curl = *static_cast<Curl*>(self);
    const std::size_t length = size * count;
    return curl.guarded([&] { return curl.take_header_line({data, length}); }) ? length : 0;
  }

  static std::size_t receive_body(char* data, std::size_t size, std::size_t count, void* self) {
    auto& curl = *static_cast<Curl*>(self);
    const std::size_t length = size * count;
    return curl.guarded([&] { return curl.take_body({data, length}); }) ? length : 0;
  }

  static int report_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& curl = *static_cast<Curl*>(self);
    return curl.guarded([&] { return curl.wait_hook(); }) ? 0 : 1;
  }
};

HttpSession::HttpSession() {
  initialize_curl_once();
  handle_ = curl_easy_init();
}

HttpSession::~HttpSession() {
  curl_easy_cleanup(handle_);
}

HttpTransfer::HttpTransfer(const std::string& url) : curl_(std::make_unique<Curl>()) {
  initialize_curl_once();
  curl_->handle = curl_easy_init();
  curl_->owns_handle = true;
  curl_->configure(url);
}

HttpTransfer::HttpTransfer(HttpSession& session, const std::string& url) : curl_(std::make_unique<Curl>()) {
  curl_->handle = session.handle_;
  curl_->configure(url);
}

HttpTransfer::~HttpTransfer() {
  if (curl_->owns_handle) {
    curl_easy_cleanup(curl_->handle);
  } else if (curl_->handle != nullptr) {
    // The session's handle goes back to libcurl's defaults, so it keeps no pointer into this transfer;
    // its open connections stay.
    curl_easy_reset(curl_->handle);
  }
}

void HttpTransfer::request_head_only() {
  curl_->set(CURLOPT_NOBODY, 1L);
}

void HttpTransfer::set_receive_buffer_size(long bytes) {
  curl_->set(CURLOPT_BUFFERSIZE, bytes);
}

void HttpTransfer::on_head(HeadHook hook) {
  curl_->head_hook = std::move(hook);
}

void HttpTransfer::on_body(BodyHook hook) {
  curl_->body_hook = std::move(hook);
}

void HttpTransfer::on_wait(WaitHook hook) {
  curl_->wait_hook = std::move(hook);
  curl_->set(CURLOPT_XFERINFOFUNCTION, &Curl::report_progress);
  curl_->set(CURLOPT_XFERINFODATA, curl_.get());
  curl_->set(CURLOPT_NOPROGRESS, 0L);
}

Result<> HttpTransfer::perform() {
  if (curl_->setup != CURLE_OK) return fail(curl_->describe(curl_->setup));
  const CURLcode code = curl_easy_perform(curl_->handle);
  if (curl_->hook_exception) std::rethrow_exception(curl_->hook_exception);
  if (code != CURLE_OK) return fail(curl_->explain(code));
  if (!curl_->head_received) curl_->finish_head();
  return {};
}

bool HttpTransfer::head_received() const {
  return curl_->head_received;
}

std::optional<std::string> HttpTransfer::header(const char* name) const {
  curl_header* found = nullptr;
  if (curl_easy_header(curl_->handle, name, 0, CURLH_HEADER, -1, &found) != CURLHE_OK) return std::nullopt;
  return std::string(found->value);
}

}  // namespace korvash
