/*
 * Binds an httplib server to the loopback address only and runs it until the process gets SIGINT
 * or SIGTERM. bind_loopback must run first, since serve_until_signal calls listen_after_bind on
 * the already bound server. base_address builds the URL from the port that bind_loopback gives.
 */
#include "loopback_server.hpp"

#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace korvash::tools {

Result<int> bind_loopback(httplib::Server& server, const std::string& bind_address, int port) {
  // Compared as text, so any other spelling, such as "localhost", is refused.
  if (bind_address != loopback_address) {
    return fail(fmt::format("Refusing to listen on `{}`: this server listens on {} only.", bind_address,
                            loopback_address));
  }
  // bind_to_any_port gives the chosen port or a negative value. bind_to_port gives a bool, mapped
  // here to the asked port or -1 so both cases share the check below.
  const int bound = port == 0                                     ? server.bind_to_any_port(loopback_address)
                    : server.bind_to_port(loopback_address, port) ? port
                                                                  : -1;
  if (bound < 0) return fail(fmt::format("Failed to listen on {}:{}.", loopback_address, port));
  return bound;
}

std::string base_address(int port) {
  return fmt::format("http://{}:{}", loopback_address, port);
}

Result<> serve_until_signal(httplib::Server& server) {
  // Blocked before the server's threads start, so that only the waiter below takes them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Without this mask, either signal would take its default action and end the process rather than
  // stop the server.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::atomic<bool> stopping = false;
  std::thread waiter([&] {
    int signal = 0;
    // Returns once either blocked signal is pending for the process.
    sigwait(&stop_signals, &signal);
    stopping = true;
    server.stop();
  });
  const bool listened = server.listen_after_bind();
  // Read once, after listen returns: true means the waiter's stop ended the loop, so a false from
  // listen is then not an error.
  const bool stopped_by_signal = stopping;
  // The loop ended by itself: wake the waiter.
  if (!stopped_by_signal) ::kill(::getpid(), SIGTERM);
  // Joined only after the waiter is sure to wake, or this would block forever in sigwait.
  waiter.join();
  if (!listened && !stopped_by_signal) return fail("The server stopped on an error.");
  return {};
}

}  // namespace korvash::tools
