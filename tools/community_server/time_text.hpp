#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvash::community {

// Seconds since 1970, UTC.
using Seconds = std::int64_t;

Seconds now_seconds();

// "2024-05-01T18:30:00Z".
std::string iso_time(Seconds time);

// Reads "YYYY-MM-DDTHH:MM:SS", with optional fractions of a second and an optional "Z"; UTC.
std::optional<Seconds> parse_iso_time(std::string_view text);

}  // namespace korvash::community
