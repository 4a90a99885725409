/*
 * Wraps each endpoint handler so the failure switches are consulted, by request path, on every
 * request. With no failure set, the handler runs unchanged. Otherwise the request gets a JSON
 * error status, a gateway-style HTML page, a fixed JSON reply, an endless stream of zeros, or the
 * handler's own response sent slowly. The wrappers hold references to the server and the switches.
 * The slow and endless modes watch the server, so they end when it stops.
 */
#include "router.hpp"

#include <fmt/format.h>

#include <memory>
#include <thread>

#include "http_io.hpp"

namespace korvash::community {
namespace {

constexpr std::size_t slow_pieces = 20;
constexpr std::size_t endless_piece_bytes = 1 << 20;

constexpr std::string_view error_page =
    "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>\n"
    "<body><h1>502 Bad Gateway</h1><p>The community service did not answer the gateway.</p></body></html>\n";

// Waits for `time` in short steps; false as soon as the server stops, which then need not wait for it.
bool pause_while_running(const httplib::Server& server, std::chrono::milliseconds time) {
  constexpr auto step = std::chrono::milliseconds(50);
  // Sleeps in steps of at most 50 ms so a stop is noticed quickly: 120 ms becomes 50, 50 and 20.
  for (auto left = time; left > std::chrono::milliseconds::zero(); left -= step) {
    if (!server.is_running()) return false;
    std::this_thread::sleep_for(std::min(left, step));
  }
  return server.is_running();
}

// The response's body, sent in pieces with pauses between them that add up to `time`.
void send_slowly(const httplib::Server& server, httplib::Response& response, std::chrono::milliseconds time) {
  // The body moves into a shared string that the content provider keeps alive after this call
  // returns.
  const auto body = std::make_shared<const std::string>(std::move(response.body));
  response.body.clear();
  if (body->empty()) {
    pause_while_running(server, time);
    return;
  }
  const auto type = response.get_header_value("Content-Type");
  response.headers.erase("Content-Type");
  // There are at most 20 pieces. A 45-byte body gives pieces of 3 bytes, 15 of them, with a pause
  // of time/15 before each one.
  const auto piece = std::max<std::size_t>(1, (body->size() + slow_pieces - 1) / slow_pieces);
  const auto pause = time / static_cast<int>((body->size() + piece - 1) / piece);
  response.set_content_provider(
      body->size(), type,
      [&server, body, piece, pause](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (!pause_while_running(server, pause)) return false;
        // A write never goes past the end of the body or over one piece, whatever length the
        // server asks for.
        sink.write(body->data() + offset, std::min({length, piece, body->size() - offset}));
        return true;
      });
}

// Zeros without end, in pieces of no stated total, until the client goes or the server stops.
void send_endlessly(const httplib::Server& server, httplib::Response& response) {
  response.status = 200;
  const auto piece = std::make_shared<const std::string>(endless_piece_bytes, '\0');
  response.set_chunked_content_provider(
      "application/octet-stream", [&server, piece](std::size_t, httplib::DataSink& sink) {
        // Returning false ends the stream, either when the server stops or when a write fails.
        return server.is_running() && sink.write(piece->data(), piece->size());
      });
}

}  // namespace

void Router::get(const std::string& pattern, httplib::Server::Handler handler) {
  server_.Get(pattern, switched(std::move(handler)));
}

void Router::post(const std::string& pattern, httplib::Server::Handler handler) {
  server_.Post(pattern, switched(std::move(handler)));
}

httplib::Server::Handler Router::switched(httplib::Server::Handler handler) const {
  return [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
    const auto failure = switches_.failure_for(request.path);
    if (!failure) return handler(request, response);
    switch (failure->kind) {
      case Failure::Kind::status:
        send_error(response, ApiError{failure->status, fmt::format("This endpoint is switched to answer {}.",
                                                                   failure->status)});
        return;
      case Failure::Kind::html:
        response.status = failure->status;
        response.set_content(std::string(error_page), "text/html; charset=utf-8");
        return;
      case Failure::Kind::reply:
        response.status = failure->status;
        response.set_content(failure->reply, "application/json");
        return;
      case Failure::Kind::endless:
        send_endlessly(server_, response);
        return;
      case Failure::Kind::slow:
        // The slow mode runs the real handler first and only delays how its body is delivered.
        handler(request, response);
        send_slowly(server_, response, failure->slow_time);
        return;
    }
  };
}

}  // namespace korvash::community
