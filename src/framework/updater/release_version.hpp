#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvash::framework {

// A launcher version as the releases are numbered: three whole numbers, "1.2.0". Anything else (a
// suffix, a missing or extra part, a leading zero or sign) is no version the updater can compare, so it
// never counts as newer.
struct ReleaseVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;

  auto operator<=>(const ReleaseVersion&) const = default;
};

std::optional<ReleaseVersion> parse_release_version(std::string_view text);

}  // namespace korvash::framework
