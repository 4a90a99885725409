// The Windows command-line splitter: any text splits, and the quoting gives every argument back.
#include "base/windows_command_line.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"

using korvash::quote_windows_argument;
using korvash::split_windows_arguments;
using korvash::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto arguments = split_windows_arguments(korvash::fuzz::as_text(data, size));
  std::string line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += quote_windows_argument(argument);
  }
  require(split_windows_arguments(line) == arguments, "quoted arguments split back unchanged");
  return 0;
}
