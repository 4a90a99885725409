/*
 * Converts between seconds since 1970 and ISO 8601 UTC text. Formatting uses gmtime_r, and parsing
 * uses strptime with timegm, so neither direction depends on the local time zone.
 */
#include "time_text.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace korvash::community {

Seconds now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string iso_time(Seconds time) {
  const auto seconds = static_cast<std::time_t>(time);
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text.data();
}

std::optional<Seconds> parse_iso_time(std::string_view text) {
  std::string copy(text);
  std::tm parts{};
  const char* rest = ::strptime(copy.c_str(), "%Y-%m-%dT%H:%M:%S", &parts);
  if (rest == nullptr) return std::nullopt;
  std::string_view tail(rest);
  // A dot must be followed by at least one digit, but the fraction is then dropped: a tail of
  // ".250Z" reads as the whole second.
  if (tail.starts_with('.')) {
    tail.remove_prefix(1);
    const auto digits = tail.find_first_not_of("0123456789");
    if (digits == 0) return std::nullopt;
    tail.remove_prefix(digits == std::string_view::npos ? tail.size() : digits);
  }
  if (tail.starts_with('Z')) tail.remove_prefix(1);
  // Anything else left after the seconds, such as a numeric offset, makes the text invalid.
  if (!tail.empty()) return std::nullopt;
  return static_cast<Seconds>(::timegm(&parts));
}

}  // namespace korvash::community
