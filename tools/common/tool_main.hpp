#pragma once

#include <fmt/format.h>

#include <span>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/utf8_file_names.hpp"

namespace korvash::tools {

inline constexpr int usage_error = 2;

// The body of a tool's main: reads the command line with `parse` and runs the command with `run`, which
// gives the exit code. A command line that does not read ends with the usage hint and exit code 2.
template <class Command, class Parse, class Run>
int tool_main(std::string_view program, int argc, char** argv, Parse parse, Run run) {
  // In the "C" locale libarchive 3.6 crashes on an entry name outside ASCII.
  platform::use_utf8_file_names();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const Result<Command> command = parse(std::span<const std::string_view>(arguments));
  if (!command) {
    fmt::print(stderr, "{0}: {1}\nRun `{0} --help` for the usage.\n", program, command.error());
    return usage_error;
  }
  return run(*command);
}

// Exit code 0 for a success, else 1 after printing the error.
inline int exit_code_of(std::string_view program, const Result<>& result) {
  if (result) return 0;
  fmt::print(stderr, "{}: {}\n", program, result.error());
  return 1;
}

}  // namespace korvash::tools
