#pragma once

#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvash::tools {

// An option of a subcommand, with or without a value; only a repeatable one may be given twice.
struct OptionSpec {
  std::string_view name;
  bool takes_value;
  bool repeatable = false;
};

struct ParsedArguments {
  std::vector<std::string_view> positional;
  std::multimap<std::string_view, std::string_view> options;  // values in the order given
};

// Splits the arguments into positional ones and known options, written "--name value" or "--name=value".
Result<ParsedArguments> split_arguments(std::span<const std::string_view> arguments,
                                        std::span<const OptionSpec> known);

// A port number from 0 (any free port) to 65535.
Result<int> parse_port(std::string_view text);

}  // namespace korvash::tools
