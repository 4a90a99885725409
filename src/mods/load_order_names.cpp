/*
 * Builds and undoes the load-order names under which staged archives are deployed. split_file_name
 * cuts a name at its last dot. ordered_file_name puts the order right after "resources" when the
 * stem starts with that word, and appends it otherwise. The two strip functions remove either form
 * from a lower-cased stem. Only ASCII digits count as an order.
 */
#include "mods/load_order_names.hpp"

#include <algorithm>

namespace korvash {
namespace {

constexpr std::string_view kResources = "resources";

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, is_ascii_digit);
}

// The word in any mix of ASCII letter case, compared byte by byte, with at least one byte behind it.
bool has_resources_prefix(std::string_view stem) {
  // A stem that is exactly "resources" has nothing to put after the order, so it takes the plain
  // form.
  if (stem.size() <= kResources.size()) return false;
  return std::ranges::equal(stem.substr(0, kResources.size()), kResources, [](char c, char word) {
    return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == word;
  });
}

std::string with_extension(std::string name, std::string_view extension) {
  if (!extension.empty()) {
    name += '.';
    name += extension;
  }
  return name;
}

std::string plain_form(FileNameParts parts, std::uint32_t load_order) {
  std::string name(parts.stem);
  name += '-';
  name += std::to_string(load_order);
  return with_extension(std::move(name), parts.extension);
}

}  // namespace

FileNameParts split_file_name(std::string_view name) {
  const auto dot = name.rfind('.');
  // The check dot == 0 covers ".k7z"; ".." must be named because its last dot is at index 1.
  if (name == ".." || dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string ordered_file_name(std::string_view name, std::uint32_t load_order) {
  const auto parts = split_file_name(name);
  if (!has_resources_prefix(parts.stem)) return plain_form(parts, load_order);
  std::string ordered(kResources);
  ordered += std::to_string(load_order);
  ordered += '-';
  // Example: "Resources_hd.k7z" with order 4 gives "resources4-_hd.k7z"; the word is written in
  // lower case whatever its case in the input.
  ordered += parts.stem.substr(kResources.size());
  return with_extension(std::move(ordered), parts.extension);
}

std::string plain_ordered_file_name(std::string_view name, std::uint32_t load_order) {
  return plain_form(split_file_name(name), load_order);
}

std::string strip_resources_order(std::string_view stem) {
  // Unlike has_resources_prefix, this compares exactly, so the stem must already be lower-cased.
  // "resources-x" has no digits before its dash and comes back unchanged.
  if (!stem.starts_with(kResources)) return std::string(stem);
  const auto rest = stem.substr(kResources.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash))) return std::string(stem);
  return std::string(kResources) + std::string(rest.substr(dash + 1));
}

std::string strip_order_suffix(std::string_view stem) {
  const auto dash = stem.rfind('-');
  if (dash == std::string_view::npos || !all_digits(stem.substr(dash + 1))) return std::string(stem);
  return std::string(stem.substr(0, dash));
}

}  // namespace korvash
