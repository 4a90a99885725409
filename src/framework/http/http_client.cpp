/*
 * Runs the page's HTTP requests on one worker thread that drives a libcurl multi handle. fetch
 * queues a request under a mutex and wakes the worker. Each pass, the worker takes the queue,
 * checks and admits each request, and runs all handles. A finished handle is either answered
 * through its done callback or followed to a new hop. Every done callback therefore runs on the
 * worker thread.
 */
#include "framework/http/http_client.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "framework/http/curl_transfer.hpp"

namespace korvash::framework {
namespace {

// The statuses that finish follows; any other status ends the transfer, even with a Location
// header.
bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void initialize_curl_once() {
  // libcurl's global set-up must run once before the first handle; a static runs it exactly once.
  [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
}

}  // namespace

class HttpClient::Worker {
 public:
  // The thread starts last, after the multi handle exists, because run uses that handle at once.
  explicit Worker(HttpScope scope) : scope_(std::move(scope)) {
    initialize_curl_once();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  // The stop flag is set under the lock and the poll woken, so run returns promptly. The remaining
  // handles are removed only after join, when the thread no longer touches them. Unfinished
  // transfers are destroyed without their done callbacks being called.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& [easy, transfer] : running_) curl_multi_remove_handle(multi_, easy);
    running_.clear();
    curl_multi_cleanup(multi_);
  }

  // Callable from any thread; the wakeup interrupts curl_multi_poll, so the request starts without
  // waiting out the one-second poll timeout.
  void add(HttpRequest request, Done done) {
    {
      std::lock_guard lock(mutex_);
      incoming_.emplace_back(std::move(request), std::move(done));
    }
    curl_multi_wakeup(multi_);
  }

 private:
  // Each pass starts new requests, lets libcurl make progress, and handles finished transfers. It
  // then waits in curl_multi_poll for up to a second, or until add or the destructor wakes it.
  void run() {
    for (;;) {
      std::deque<std::pair<HttpRequest, Done>> arrived;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Swapping takes every queued request at once and keeps the lock short. start runs after
        // the lock is released, so a done callback that calls fetch again does not try to take the
        // same mutex.
        arrived.swap(incoming_);
      }
      for (auto& [request, done] : arrived) start(std::move(request), std::move(done));
      int still_running = 0;
      curl_multi_perform(multi_, &still_running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  // A refused or unadmitted request is answered at once with the reason, before any handle exists;
  // admit returns the address the transfer will use.
  void start(HttpRequest request, Done done) {
    if (auto checked = check_http_request(request); !checked) return done(fail(checked.error()));
    auto admitted = scope_.admit(request.url);
    if (!admitted) return done(fail(admitted.error()));
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->request = std::move(request);
    transfer->url = std::move(*admitted);
    transfer->done = std::move(done);
    begin_hop(std::move(transfer));
  }

  // The handle pointer is copied before the move, because running_ then owns the transfer; the map
  // key is how finish finds it again.
  void begin_hop(std::unique_ptr<CurlTransfer> transfer) {
    if (!transfer->configure()) {
      if (transfer->write_error) return transfer->done(fail(transfer->describe(CURLE_WRITE_ERROR)));
      return transfer->done(fail(fmt::format("The request to {} could not be made.", transfer->url)));
    }
    if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK)
      return transfer->done(fail(fmt::format("The request to {} could not be made.", transfer->url)));
    CURL* easy = transfer->easy;
    running_.emplace(easy, std::move(transfer));
  }

  // The transfer leaves running_ and the multi handle before anything else, so every path below
  // ends it, either through done or through the next begin_hop.
  void finish(CURL* easy, CURLcode code) {
    auto found = running_.find(easy);
    if (found == running_.end()) return;
    std::unique_ptr<CurlTransfer> transfer = std::move(found->second);
    running_.erase(found);
    curl_multi_remove_handle(multi_, easy);
    if (code != CURLE_OK) return transfer->done(fail(transfer->describe(code)));

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const char* location = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    // A non-redirect status, 4xx and 5xx included, or a redirect without a Location, is the final
    // answer. Only then is the file sink closed, so that a failure to close turns the answer into
    // an error.
    if (!is_redirect(status) || location == nullptr) {
      if (transfer->sink) transfer->write_error = close_file(std::move(transfer->sink));
      if (transfer->write_error) return transfer->done(fail(transfer->describe(CURLE_WRITE_ERROR)));
      transfer->response.status = status;
      transfer->response.headers = transfer->received_headers();
      HttpResponse response = std::move(transfer->response);
      return transfer->done(std::move(response));
    }
    const std::string from = transfer->url;
    // redirects counts the hops already followed, so the redirect that would go past
    // max_http_redirects is refused.
    if (transfer->redirects == max_http_redirects)
      return transfer->done(fail(
          fmt::format("The request to {} was redirected more than {} times.", from, max_http_redirects)));
    // location points into the old handle, so admit uses it here before end_hop frees that handle.
    auto admitted = scope_.admit(location);
    if (!admitted)
      return transfer->done(
          fail(fmt::format("The request to {} was redirected. {}", from, admitted.error())));
    // end_hop runs before follow and begin_hop, so the next configure starts from empty per-hop
    // state and creates any body file anew.
    transfer->end_hop();
    transfer->follow(status, *admitted);
    begin_hop(std::move(transfer));
  }

  HttpScope scope_;
  CURLM* multi_ = nullptr;
  // Only the worker's thread touches these.
  std::map<CURL*, std::unique_ptr<CurlTransfer>> running_;
  // Guards incoming_ and stopping_, the only state that add and the destructor share with the
  // worker thread.
  std::mutex mutex_;
  std::deque<std::pair<HttpRequest, Done>> incoming_;
  bool stopping_ = false;
  std::thread thread_;
};

HttpClient::HttpClient(HttpScope scope) : worker_(std::make_unique<Worker>(std::move(scope))) {}

HttpClient::~HttpClient() = default;

// Returns at once; the answer comes later through done, on the worker thread.
void HttpClient::fetch(HttpRequest request, Done done) {
  worker_->add(std::move(request), std::move(done));
}

}  // namespace korvash::framework
