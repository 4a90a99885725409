#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "base/result.hpp"
#include "publish.hpp"
#include "tree_server.hpp"

namespace korvash::dist {

struct HelpRequest {};
using Command = std::variant<HelpRequest, PublishOptions, ServeOptions>;

extern const std::string_view usage_text;

// Reads the arguments after the program's name.
Result<Command> parse_command_line(std::span<const std::string_view> arguments);

}  // namespace korvash::dist
