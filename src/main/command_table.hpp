#pragma once

#include <span>
#include <string_view>

#include "core/command.hpp"

namespace korvash {

// Every command the page can send, one row each.
std::span<const Command> command_table();

}  // namespace korvash
