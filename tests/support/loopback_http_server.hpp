#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace korvash::testing {

// How the body of an answer reaches the client.
enum class BodyFraming {
  content_length,    // the body with its true Content-Length
  chunked,           // chunked transfer, no Content-Length
  declared_shorter,  // the whole body after a Content-Length of `declared_length`, smaller than it
  cut_short,         // Content-Length `declared_length`, larger than the body; the connection ends after it
  stalled,           // Content-Length `declared_length`, then the body, then nothing (see `stall_end`)
  silent,            // nothing at all, not even the head (see `stall_end`); then an empty answer
  endless,           // bytes for as long as the client reads, after a Content-Length of `declared_length`
                     // when it is not 0, else chunked
};

// A client that fails to give up on a stalled or endless answer is failed by its test rather than held for
// ever: a stall ends when the server ends or after `stall_end`, an endless body after `endless_body_end`
// bytes.
inline constexpr std::chrono::seconds stall_end{20};
inline constexpr std::size_t endless_body_end = std::size_t{512} << 20;

// What the server answers on one path, to GET and HEAD alike.
struct Answer {
  int status = 200;
  std::string body;
  std::optional<std::string> content_type = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  BodyFraming framing = BodyFraming::content_length;
  std::uint64_t declared_length = 0;
};

// The files of a TLS server's certificate and key.
struct TlsIdentity {
  std::string certificate_file;
  std::string key_file;
};

// A cpp-httplib server on 127.0.0.1 at a free port, run on its own thread, playing a web server whose
// answers the test sets per path. Paths without an answer get 404 with an empty body. Given an identity,
// it speaks HTTPS.
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() : LoopbackHttpServer(std::make_unique<httplib::Server>(), "http") {}
  explicit LoopbackHttpServer(const TlsIdentity& identity)
      : LoopbackHttpServer(std::make_unique<httplib::SSLServer>(identity.certificate_file.c_str(),
                                                                identity.key_file.c_str()),
                           "https") {}
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  ~LoopbackHttpServer() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    ending_changed_.notify_all();
    server_->stop();
    thread_.join();
  }

  std::string url(std::string_view path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  void set_answer(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }

  // The requests received so far, as "METHOD path", in order.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  LoopbackHttpServer(std::unique_ptr<httplib::Server> server, std::string scheme)
      : server_(std::move(server)), scheme_(std::move(scheme)) {
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      serve(request, response);
    });
    // A chunk's head and its data go out as two writes; held back for an acknowledgement, each chunk
    // would wait for the client's delayed one.
    server_->set_tcp_nodelay(true);
    port_ = server_->bind_to_any_port("127.0.0.1");
    // Connections made before the loop accepts wait in the listen queue, so clients may start at once.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs is lost, and the destructor would then wait for ever. Without a socket
    // the loop ends at once by itself.
    while (port_ > 0 && !server_->is_running()) std::this_thread::yield();
  }

  void wait_for_the_end() {
    std::unique_lock lock(mutex_);
    ending_changed_.wait_for(lock, stall_end, [this] { return ending_; });
  }

  bool ending() const {
    std::lock_guard lock(mutex_);
    return ending_;
  }

  // Writes until the client goes away or the server ends.
  bool write_endlessly(httplib::DataSink& sink) const {
    const std::string block(64 * 1024, 'e');
    for (std::size_t sent = 0; sent < endless_body_end && !ending(); sent += block.size()) {
      if (!sink.write(block.data(), block.size())) break;
    }
    return false;
  }

  void serve(const httplib::Request& request, httplib::Response& response) {
    Answer answer;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request.method + " " + request.path);
      const auto found = answers_.find(request.path);
      if (found == answers_.end()) {
        response.status = 404;
        return;
      }
      answer = found->second;
    }
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    const std::string content_type = answer.content_type.value_or("");
    if (answer.content_type) response.set_header("Content-Type", content_type);
    switch (answer.framing) {
      case BodyFraming::content_length:
        response.body = answer.body;
        break;
      case BodyFraming::chunked:
        response.set_chunked_content_provider(content_type,
                                              [body = answer.body](std::size_t, httplib::DataSink& sink) {
                                                if (!body.empty()) sink.write(body.data(), body.size());
                                                sink.done();
                                                return true;
                                              });
        break;
      case BodyFraming::declared_shorter:
        response.set_content_provider(
            answer.declared_length, content_type,
            [body = answer.body](std::size_t, std::size_t, httplib::DataSink& sink) {
              sink.write(body.data(), body.size());
              return true;
            });
        break;
      case BodyFraming::cut_short:
        response.set_content_provider(
            answer.declared_length, content_type,
            [body = answer.body](std::size_t, std::size_t, httplib::DataSink& sink) {
              sink.write(body.data(), body.size());
              return false;
            });
        break;
      case BodyFraming::stalled:
        response.set_content_provider(
            answer.declared_length, content_type,
            [this, body = answer.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
              if (offset == 0) sink.write(body.data(), body.size());
              wait_for_the_end();
              return false;
            });
        break;
      case BodyFraming::silent:
        wait_for_the_end();
        break;
      case BodyFraming::endless:
        if (answer.declared_length == 0) {
          response.set_chunked_content_provider(
              content_type, [this](std::size_t, httplib::DataSink& sink) { return write_endlessly(sink); });
        } else {
          response.set_content_provider(
              answer.declared_length, content_type,
              [this](std::size_t, std::size_t, httplib::DataSink& sink) { return write_endlessly(sink); });
        }
        break;
    }
  }

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable ending_changed_;
  bool ending_ = false;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
};

}  // namespace korvash::testing
