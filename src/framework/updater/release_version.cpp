/*
 * Parses strict three-part release numbers into ReleaseVersion, which compares part by part.
 */
#include "framework/updater/release_version.hpp"

#include <array>
#include <charconv>

namespace korvash::framework {
namespace {

std::optional<std::uint32_t> whole_number(std::string_view text) {
  // "0" alone passes, but "01" fails, and a sign or space in front fails the digit check.
  const bool leading_zero = text.size() > 1 && text.front() == '0';
  if (text.empty() || leading_zero || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  // from_chars fails on a value beyond uint32, and the end check rejects any trailing character.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ReleaseVersion> parse_release_version(std::string_view text) {
  std::array<std::uint32_t, 3> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto dot = i + 1 < parts.size() ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const auto part = whole_number(text.substr(0, dot));
    if (!part) return std::nullopt;
    parts[i] = *part;
    // min keeps the last step from removing past the end.
    text.remove_prefix(std::min(dot + 1, text.size()));
  }
  return ReleaseVersion{parts[0], parts[1], parts[2]};
}

}  // namespace korvash::framework
