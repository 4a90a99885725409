// korvash-community-server: a stand-in for the community web service, on loopback.
#include <fmt/format.h>

#include <iostream>
#include <string>

#include "command_line.hpp"
#include "password_hash.hpp"
#include "tool_main.hpp"

namespace {

using namespace korvash::community;

constexpr std::string_view program = "korvash-community-server";

// Dispatches on which alternative the parsed command holds. Anything that is neither a help
// request nor a hashing request is taken to be ServeOptions, and the server's Result becomes the
// process's exit code.
int run(const Command& command) {
  if (std::holds_alternative<HelpRequest>(command)) {
    fmt::print("{}", usage_text);
    return 0;
  }
  if (std::holds_alternative<HashPasswordRequest>(command)) {
    std::string password;
    // Only the first line of input is read, so the newline that ends it is not part of the
    // password. A missing or empty line is treated as a usage error.
    if (!std::getline(std::cin, password) || password.empty()) {
      fmt::print(stderr, "{}: give the password as a line on the standard input.\n", program);
      return korvash::tools::usage_error;
    }
    fmt::print("{}\n", hash_password(password));
    return 0;
  }
  return korvash::tools::exit_code_of(program, serve_community(std::get<ServeOptions>(command)));
}

}  // namespace

int main(int argc, char** argv) {
  return korvash::tools::tool_main<Command>(program, argc, argv, parse_command_line, run);
}
