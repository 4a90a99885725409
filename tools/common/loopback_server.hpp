#pragma once

#include <httplib.h>

#include <string>

#include "base/result.hpp"

namespace korvash::tools {

// The only address the stand-in servers listen on: they stand in for remote services during development
// and tests, and are not meant to be reached from elsewhere.
inline constexpr const char* loopback_address = "127.0.0.1";

// Binds the server to `bind_address`, which must be the loopback address, on `port` or, for 0, on any
// free port; gives the port.
Result<int> bind_loopback(httplib::Server& server, const std::string& bind_address, int port);

// "http://127.0.0.1:<port>", the base address a stand-in prints as the first line of its output.
std::string base_address(int port);

// Serves on the bound server until the process receives SIGINT or SIGTERM. No other thread of the
// process may be running yet, so that only this function's waiter takes the signals.
Result<> serve_until_signal(httplib::Server& server);

}  // namespace korvash::tools
