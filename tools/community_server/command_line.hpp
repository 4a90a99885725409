#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "base/result.hpp"
#include "community_server.hpp"

namespace korvash::community {

struct HelpRequest {};
// Reads a password from the standard input and prints its hash for accounts.json.
struct HashPasswordRequest {};
using Command = std::variant<HelpRequest, HashPasswordRequest, ServeOptions>;

extern const std::string_view usage_text;

// Reads the arguments after the program's name.
Result<Command> parse_command_line(std::span<const std::string_view> arguments);

}  // namespace korvash::community
