#pragma once

#include <expected>
#include <string>
#include <utility>

namespace korvash {

// Errors are values: the error is the player's text, worded exactly as it is shown.
template <class T = void>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

}  // namespace korvash
