#pragma once

#include <filesystem>
#include <string>

#include "platform/result.hpp"

namespace korvash::dist {

// The only address the server listens on: it stands in for a distribution server during development and
// tests, and is not meant to be reached from elsewhere.
inline constexpr const char* loopback_address = "127.0.0.1";

struct ServeOptions {
  std::filesystem::path tree;
  int port = 0;  // 0: any free port
  std::string bind_address = loopback_address;
};

// Serves the files of the tree to GET and HEAD over HTTP, with their size, type and modification time;
// hidden names (those starting with a dot, such as an edition being published) are not served. Prints
// the base address as the first line of the standard output, then runs until SIGINT or SIGTERM.
Result<> serve_tree(const ServeOptions& options);

}  // namespace korvash::dist
