/*
 * Serves the files of a published tree over HTTP with cpp-httplib. serve_tree checks the folder,
 * registers serve_file for every GET path, binds on loopback, prints the base address as the first
 * output line and serves until a signal. serve_file maps the request path through served_path and
 * answers 404 for anything that is not an openable regular file. It streams every other file in
 * blocks from the open descriptor.
 */
#include "tree_server.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <memory>
#include <vector>

#include "loopback_server.hpp"
#include "platform/unique_fd.hpp"
#include "served_files.hpp"

namespace korvash::dist {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t send_block_size = 1 << 20;

// Shared by the handler and the content provider, so the descriptor and buffer stay alive until
// the last block is sent.
struct OpenFile {
  platform::UniqueFd fd;
  std::vector<char> buffer;
};

// Formats the HTTP date form, such as "Sun, 06 Nov 1994 08:49:37 GMT", from the time in UTC.
std::string http_date(std::time_t time) {
  std::tm parts{};
  ::gmtime_r(&time, &parts);
  std::array<char, 64> text{};
  std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text.data();
}

void serve_file(const fs::path& tree, const httplib::Request& request, httplib::Response& response) {
  const auto path = tools::served_path(tree, request.path);
  auto file = std::make_shared<OpenFile>();
  struct stat status {};
  if (path) file->fd.reset(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
  if (!file->fd || ::fstat(file->fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    response.status = 404;
    response.set_content("Not found.\n", "text/plain; charset=utf-8");
    return;
  }
  const std::string type(tools::content_type_of(*path));
  response.set_header("Last-Modified", http_date(status.st_mtime));
  const auto size = static_cast<std::size_t>(status.st_size);
  // An empty file is answered with empty content and no provider.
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
        // A read of zero or an error, for example when the file shrank after fstat, returns false
        // and ends the transfer.
        if (count <= 0) return false;
        sink.write(file->buffer.data(), static_cast<std::size_t>(count));
        return true;
      });
}

}  // namespace

Result<> serve_tree(const ServeOptions& options) {
  if (!fs::is_directory(options.tree))
    return fail(fmt::format("`{}` is not a folder.", options.tree.string()));

  httplib::Server server;
  // A launcher fetches a patch's files one after another over one connection.
  server.set_keep_alive_max_count(100000);
  // cpp-httplib also answers HEAD requests with the handler registered for GET.
  server.Get(".*", [tree = options.tree](const httplib::Request& request, httplib::Response& response) {
    serve_file(tree, request, response);
  });
  const auto port = tools::bind_loopback(server, options.bind_address, options.port);
  if (!port) return fail(std::move(port.error()));
  fmt::print("{}\n", tools::base_address(*port));
  // Flushed at once so that a process reading the output gets the address before serving, which
  // blocks, begins.
  std::fflush(stdout);
  return tools::serve_until_signal(server);
}

}  // namespace korvash::dist
