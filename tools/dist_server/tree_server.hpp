#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "loopback_server.hpp"

namespace korvash::dist {

struct ServeOptions {
  std::filesystem::path tree;
  int port = 0;  // 0: any free port
  std::string bind_address = tools::loopback_address;
};

// Serves the files of the tree to GET and HEAD over HTTP, with their size, type and modification time;
// hidden names (those starting with a dot, such as an edition being published) are not served. Prints
// the base address as the first line of the standard output, then runs until SIGINT or SIGTERM.
Result<> serve_tree(const ServeOptions& options);

}  // namespace korvash::dist
