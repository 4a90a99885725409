// korvash-dist-server: publishes game folders as editions and serves them on loopback.
#include <fmt/format.h>

#include "command_line.hpp"
#include "tool_main.hpp"

namespace {

using namespace korvash::dist;

constexpr std::string_view program = "korvash-dist-server";

// Help prints the usage and returns 0, and a successful publish prints its summary. Any other
// command is serve, which runs until a signal and turns its Result into the exit code through
// exit_code_of.
int run(const Command& command) {
  if (std::holds_alternative<HelpRequest>(command)) {
    fmt::print("{}", usage_text);
    return 0;
  }
  if (const auto* options = std::get_if<PublishOptions>(&command)) {
    const auto summary = publish(*options);
    if (!summary) return korvash::tools::exit_code_of(program, korvash::fail(summary.error()));
    fmt::print("{}", *summary);
    return 0;
  }
  return korvash::tools::exit_code_of(program, serve_tree(std::get<ServeOptions>(command)));
}

}  // namespace

int main(int argc, char** argv) {
  return korvash::tools::tool_main<Command>(program, argc, argv, parse_command_line, run);
}
