// korvash-dist-server: publishes game folders as editions and serves them on loopback.
#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "command_line.hpp"
#include "platform/utf8_file_names.hpp"

namespace {

using namespace korvash::dist;

constexpr int usage_error = 2;

int run(const Command& command) {
  if (std::holds_alternative<HelpRequest>(command)) {
    fmt::print("{}", usage_text);
    return 0;
  }
  if (const auto* options = std::get_if<PublishOptions>(&command)) {
    const auto summary = publish(*options);
    if (!summary) {
      fmt::print(stderr, "korvash-dist-server: {}\n", summary.error());
      return 1;
    }
    fmt::print("{}", *summary);
    return 0;
  }
  const auto served = serve_tree(std::get<ServeOptions>(command));
  if (!served) {
    fmt::print(stderr, "korvash-dist-server: {}\n", served.error());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // In the "C" locale libarchive 3.6 crashes on a tar entry name outside ASCII.
  korvash::platform::use_utf8_file_names();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto command = parse_command_line(arguments);
  if (!command) {
    fmt::print(stderr, "korvash-dist-server: {}\nRun `korvash-dist-server --help` for the usage.\n",
               command.error());
    return usage_error;
  }
  return run(*command);
}
