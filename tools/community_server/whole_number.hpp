#pragma once

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace korvash::community {

// A decimal number from `smallest` to `largest`, the whole text and nothing else.
inline std::optional<int> whole_number(std::string_view text, int smallest = std::numeric_limits<int>::min(),
                                       int largest = std::numeric_limits<int>::max()) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < smallest ||
      value > largest)
    return std::nullopt;
  return value;
}

}  // namespace korvash::community
