#include "tree_server.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "app_profile/relative_path.hpp"
#include "platform/unique_fd.hpp"

namespace korvash::dist {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t send_block_size = 1 << 20;

struct OpenFile {
  platform::UniqueFd fd;
  std::vector<char> buffer;
};

std::string_view content_type_of(const fs::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> types = {{
      {".txt", "text/plain; charset=utf-8"},
      {".json", "application/json"},
      {".gz", "application/gzip"},
      {".zip", "application/zip"},
      {".minisig", "text/plain; charset=utf-8"},
      {".exe", "application/vnd.microsoft.portable-executable"},
  }};
  const auto extension = file.extension().string();
  for (const auto& [suffix, type] : types) {
    if (extension == suffix) return type;
  }
  return "application/octet-stream";
}

std::string http_date(std::time_t time) {
  std::tm parts{};
  ::gmtime_r(&time, &parts);
  std::array<char, 64> text{};
  std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text.data();
}

// The file a request path names in the tree: never above it, never a hidden name.
std::optional<fs::path> file_for(const fs::path& tree, std::string_view request_path) {
  if (!request_path.starts_with('/')) return std::nullopt;
  request_path.remove_prefix(1);
  for (std::size_t start = 0; start < request_path.size();) {
    const auto end = std::min(request_path.find_first_of("/\\", start), request_path.size());
    if (request_path.substr(start, end - start).starts_with('.')) return std::nullopt;
    start = end + 1;
  }
  return join_relative_path(tree, request_path);
}

void serve_file(const fs::path& tree, const httplib::Request& request, httplib::Response& response) {
  const auto path = file_for(tree, request.path);
  auto file = std::make_shared<OpenFile>();
  struct stat status {};
  if (path) file->fd.reset(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
  if (!file->fd || ::fstat(file->fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    response.status = 404;
    response.set_content("Not found.\n", "text/plain; charset=utf-8");
    return;
  }
  const std::string type(content_type_of(*path));
  response.set_header("Last-Modified", http_date(status.st_mtime));
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) {
    response.set_content("", type);
    return;
  }
  // Streamed from the file: an archive may be larger than the memory at hand.
  file->buffer.resize(std::min(size, send_block_size));
  response.set_content_provider(
      size, type, [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        const auto count = ::pread(file->fd.get(), file->buffer.data(), std::min(length, file->buffer.size()),
                                   static_cast<off_t>(offset));
        if (count <= 0) return false;
        sink.write(file->buffer.data(), static_cast<std::size_t>(count));
        return true;
      });
}

}  // namespace

Result<> serve_tree(const ServeOptions& options) {
  if (options.bind_address != loopback_address) {
    return fail(fmt::format("Refusing to listen on `{}`: this server listens on {} only.",
                            options.bind_address, loopback_address));
  }
  if (!fs::is_directory(options.tree))
    return fail(fmt::format("`{}` is not a folder.", options.tree.string()));

  // Blocked before any thread starts, so that only the waiter below takes them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  httplib::Server server;
  // A launcher fetches a patch's files one after another over one connection.
  server.set_keep_alive_max_count(100000);
  server.Get(".*", [tree = options.tree](const httplib::Request& request, httplib::Response& response) {
    serve_file(tree, request, response);
  });
  const int port = options.port == 0 ? server.bind_to_any_port(loopback_address)
                   : server.bind_to_port(loopback_address, options.port) ? options.port
                                                                         : -1;
  if (port < 0) return fail(fmt::format("Failed to listen on {}:{}.", loopback_address, options.port));
  fmt::print("http://{}:{}\n", loopback_address, port);
  std::fflush(stdout);

  std::atomic<bool> stopping = false;
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    stopping = true;
    server.stop();
  });
  const bool listened = server.listen_after_bind();
  const bool stopped_by_signal = stopping;
  // The loop ended by itself: wake the waiter.
  if (!stopped_by_signal) ::kill(::getpid(), SIGTERM);
  waiter.join();
  if (!listened && !stopped_by_signal) return fail("The server stopped on an error.");
  return {};
}

}  // namespace korvash::dist
