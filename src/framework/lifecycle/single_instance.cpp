/*
 * Keeps one running instance per user and app id, using an exclusive flock on a lock file and a
 * Unix socket beside it that later starts use to reach the holder. claim tries the lock. When
 * another process holds it, claim connects, sends "activate\n" and waits for "ok\n", retrying
 * every 20 ms until its patience runs out. After watch, the holder serves its listener from the
 * GLib main loop. Each accepted connection from the same user becomes a heap Request with a read
 * source and a timeout; whichever ends first removes the other and frees the request. The
 * destructor removes every source and the socket file.
 */
#include "framework/lifecycle/single_instance.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/os_error.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using platform::UniqueFd;

constexpr std::string_view activate_request = "activate\n";
constexpr std::string_view activate_answer = "ok\n";
constexpr std::size_t longest_message = 64;

Result<sockaddr_un> socket_address(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminating NUL, hence the >= test; the memcpy copies the
  // NUL as well.
  if (path.native().size() >= sizeof(address.sun_path)) {
    return fail(fmt::format("The path of the program's socket is too long: {}", path.string()));
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  return address;
}

bool peer_is_this_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  // SO_PEERCRED gives the credentials of the process at the other end, so a peer running as
  // another effective user fails this test.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Reads one line of at most `longest_message` bytes, waiting until `deadline`; empty when the peer
// closed first or the time ran out.
std::string read_line(int fd, Clock::time_point deadline) {
  std::string line;
  while (line.size() < longest_message) {
    // The time left is recomputed before every byte, so a peer that sends slowly still stops at
    // the single deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return {};
    char c = 0;
    if (::read(fd, &c, 1) != 1) return {};
    line += c;
    if (c == '\n') return line;
  }
  // Reaching 64 bytes without a newline counts as no line, the same as a closed peer.
  return {};
}

enum class Asked { answered, not_listening };

// Asks the instance listening at `socket_path` to come forward.
Result<Asked> ask_running_instance(const sockaddr_un& address, Clock::time_point deadline) {
  UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!connection) return fail(fmt::format("Cannot create a socket: {}", platform::last_os_error_text()));
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    // The first instance may hold the lock but not listen yet, or may be ending.
    if (errno == ENOENT || errno == ECONNREFUSED) return Asked::not_listening;
    return fail(fmt::format("Cannot reach the running instance: {}", platform::last_os_error_text()));
  }
  if (!peer_is_this_user(connection.get())) return fail("The program's socket belongs to another user.");
  // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE. A short send is
  // treated as a holder that is not ready yet, so claim retries.
  if (::send(connection.get(), activate_request.data(), activate_request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(activate_request.size())) {
    return Asked::not_listening;
  }
  // Any other reply, including the empty one returned after a timeout, is also retried until the
  // deadline.
  if (read_line(connection.get(), deadline) != activate_answer) return Asked::not_listening;
  return Asked::answered;
}

Result<UniqueFd> listen_at(const fs::path& socket_path, const sockaddr_un& address) {
  // Holding the lock proves that any socket file left here belongs to an instance that has ended.
  if (::unlink(socket_path.c_str()) != 0 && errno != ENOENT) {
    return fail(fmt::format("Cannot remove the old socket {}: {}", socket_path.string(),
                            platform::last_os_error_text()));
  }
  // The listener is non-blocking so accept_requests can drain the queued connections and stop when
  // none is left.
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener ||
      ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener.get(), 8) != 0) {
    return fail(fmt::format("Cannot listen on {}: {}", socket_path.string(), platform::last_os_error_text()));
  }
  return listener;
}

}  // namespace

// One connection from another start. Its read source owns it, and that source's destroy function
// deletes it. `timeout` is zero once the timeout source has ended.
struct SingleInstance::Request {
  Request(SingleInstance* serving, UniqueFd connection) : owner(serving), fd(std::move(connection)) {}
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    // Removing the timeout here keeps it from firing on a freed request once the read source has
    // ended.
    if (timeout != 0) g_source_remove(timeout);
  }

  SingleInstance* owner;
  UniqueFd fd;
  guint source = 0;
  guint timeout = 0;
  std::string received;
};

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const fs::path& folder, std::string_view app_id,
                                                              std::chrono::milliseconds patience) {
  const auto lock_path = folder / fmt::format("{}.lock", app_id);
  const auto socket_path = folder / fmt::format("{}.sock", app_id);
  auto address = socket_address(socket_path);
  if (!address) return std::unexpected(address.error());
  // Close-on-exec: programs the launcher starts must not keep the lock once it has ended.
  UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock) {
    return fail(
        fmt::format("Cannot open the lock file {}: {}", lock_path.string(), platform::last_os_error_text()));
  }

  const auto deadline = Clock::now() + patience;
  while (true) {
    // The lock is tried without blocking, so when the holder does not answer, this start asks
    // again instead of waiting on the lock.
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      auto listener = listen_at(socket_path, *address);
      if (!listener) return std::unexpected(listener.error());
      return std::unique_ptr<SingleInstance>(
          new SingleInstance(std::move(lock), std::move(*listener), socket_path));
    }
    if (errno != EWOULDBLOCK) {
      return fail(fmt::format("Cannot lock {}: {}", lock_path.string(), platform::last_os_error_text()));
    }
    auto asked = ask_running_instance(*address, deadline);
    if (!asked) return std::unexpected(asked.error());
    // Another instance came forward, and the null pointer tells the caller to end.
    if (*asked == Asked::answered) return nullptr;
    if (Clock::now() >= deadline)
      return fail("Another instance of the program is running but does not answer.");
    // One deadline bounds both the whole loop and each wait for an answer inside
    // ask_running_instance.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SingleInstance::SingleInstance(UniqueFd lock, UniqueFd listener, fs::path socket_path)
    : lock_(std::move(lock)), listener_(std::move(listener)), socket_path_(std::move(socket_path)) {}

SingleInstance::~SingleInstance() {
  if (listener_source_ != 0) g_source_remove(listener_source_);
  // Removing a source frees its request, which no longer touches this set.
  for (guint source : std::set(request_sources_)) g_source_remove(source);
  ::unlink(socket_path_.c_str());
}

void SingleInstance::watch(std::function<void()> on_activation, std::chrono::milliseconds patience) {
  on_activation_ = std::move(on_activation);
  patience_ = patience;
  // Later calls replace the callback and the patience but add the listener source only once.
  if (listener_source_ == 0) {
    listener_source_ = g_unix_fd_add(listener_.get(), G_IO_IN, &SingleInstance::on_listener_ready, this);
  }
}

gboolean SingleInstance::on_listener_ready(int, GIOCondition, gpointer self) {
  static_cast<SingleInstance*>(self)->accept_requests();
  // The listener stays watched for the whole life of the object.
  return G_SOURCE_CONTINUE;
}

void SingleInstance::accept_requests() {
  while (true) {
    // Accepts until the non-blocking listener has no more connections, so one wakeup serves every
    // queued start.
    UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) return;
    // A connection from another user is closed by UniqueFd when the loop goes on.
    if (!peer_is_this_user(fd.get())) continue;
    // The descriptor number is taken before the move, since the Request owns it afterwards.
    const int raw = fd.get();
    auto* request = new Request(this, std::move(fd));
    request->source =
        g_unix_fd_add_full(G_PRIORITY_DEFAULT, raw, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                           &SingleInstance::on_request_ready, request,
                           [](gpointer data) { delete static_cast<Request*>(data); });
    // A connection that stays silent is dropped after the same patience that the asking side
    // waits.
    request->timeout =
        g_timeout_add(static_cast<guint>(patience_.count()), &SingleInstance::on_request_silent, request);
    // The set lets the destructor remove the sources of requests that are still open.
    request_sources_.insert(request->source);
  }
}

gboolean SingleInstance::on_request_silent(gpointer data) {
  auto& request = *static_cast<Request*>(data);
  // This source ends with the callback; the request must not remove it again.
  request.timeout = 0;
  // Erased before removal, so the destructor never removes this source a second time.
  request.owner->request_sources_.erase(request.source);
  // Frees the request and closes its connection.
  g_source_remove(request.source);
  return G_SOURCE_REMOVE;
}

gboolean SingleInstance::on_request_ready(int fd, GIOCondition, gpointer data) {
  auto& request = *static_cast<Request*>(data);
  char buffer[longest_message];
  const auto count = ::read(fd, buffer, sizeof(buffer));
  // A spurious wakeup or an interrupted read leaves the request waiting.
  if (count < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
  if (count > 0) request.received.append(buffer, static_cast<std::size_t>(count));
  const bool complete = request.received.ends_with('\n');
  // Waits for more while data keeps coming, no newline has arrived and fewer than 64 bytes are
  // held. End of file, a read error, a newline or 64 bytes end the request; "activ" then "ate\n"
  // arrive in two reads and complete on the second.
  if (count > 0 && !complete && request.received.size() < longest_message) return G_SOURCE_CONTINUE;

  SingleInstance& owner = *request.owner;
  owner.request_sources_.erase(request.source);
  // Only an exact "activate\n" is answered and activates the program; anything else is just
  // closed.
  if (request.received == activate_request) {
    ::send(fd, activate_answer.data(), activate_answer.size(), MSG_NOSIGNAL);
    if (owner.on_activation_) owner.on_activation_();
  }
  // Returning REMOVE runs the destroy function, which deletes the request, closes the connection
  // and removes its timeout.
  return G_SOURCE_REMOVE;
}

}  // namespace korvash::framework
