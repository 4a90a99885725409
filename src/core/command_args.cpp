/*
 * Turns one JSON value of a command's argument object into a typed value, or into the rejection
 * text the dispatcher shows. Each reader checks the JSON type first and reports a mismatch through
 * `invalid_type_text`, and a value of the right type but out of range through
 * `invalid_value_text`; `read_argument` in the header then wraps either detail with the key and
 * command name through `invalid_argument_text`.
 */
#include "core/command_args.hpp"

#include <fmt/format.h>

#include <limits>

namespace korvash {
namespace {

// How the reader names a JSON value it did not expect.
std::string describe(const nlohmann::json& value) {
  // Names the found value by its kind and, for scalars, its text, so the error shows what arrived:
  // a boolean true where a string was wanted gives "invalid type: boolean `true`, expected a
  // string".
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return fmt::format("boolean `{}`", value.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return fmt::format("integer `{}`", value.dump());
    case nlohmann::json::value_t::number_float:
      return fmt::format("floating point `{}`", value.get<double>());
    case nlohmann::json::value_t::string:
      // Strings are dumped with their quotes and escapes, and bytes that are not valid UTF-8
      // become replacement characters instead of making the dump throw.
      return fmt::format("string {}", value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

constexpr std::string_view kExpectString = "a string";

}  // namespace

std::string invalid_argument_text(std::string_view key, std::string_view command, std::string_view detail) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, detail);
}

std::string missing_key_text(std::string_view command, std::string_view key) {
  return fmt::format("command {} missing required key {}", command, key);
}

std::string invalid_type_text(const nlohmann::json& found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe(found), expected);
}

std::string invalid_value_text(const nlohmann::json& found, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", describe(found), expected);
}

Result<std::string> ArgumentReader<std::string>::read(const nlohmann::json& value) {
  if (!value.is_string()) return fail(invalid_type_text(value, kExpectString));
  return value.get<std::string>();
}

Result<bool> ArgumentReader<bool>::read(const nlohmann::json& value) {
  if (!value.is_boolean()) return fail(invalid_type_text(value, "a boolean"));
  return value.get<bool>();
}

Result<std::uint32_t> ArgumentReader<std::uint32_t>::read(const nlohmann::json& value) {
  constexpr std::string_view expected = "u32";
  if (value.is_number_unsigned()) {
    // An unsigned JSON integer may reach 2^64-1, so it is read wide and then checked: 4294967296
    // is one past the u32 maximum and is rejected as an invalid value, not as a wrong type.
    auto number = value.get<std::uint64_t>();
    if (number > std::numeric_limits<std::uint32_t>::max()) return fail(invalid_value_text(value, expected));
    return static_cast<std::uint32_t>(number);
  }
  // The parser keeps non-negative integers unsigned, so a signed one here is negative.
  if (value.is_number_integer()) return fail(invalid_value_text(value, expected));
  return fail(invalid_type_text(value, expected));
}

Result<std::vector<std::string>> ArgumentReader<std::vector<std::string>>::read(const nlohmann::json& value) {
  if (!value.is_array()) return fail(invalid_type_text(value, "a sequence"));
  std::vector<std::string> list;
  list.reserve(value.size());
  for (const auto& element : value) {
    // One element that is not a string rejects the whole list, and the error names that element
    // rather than the list.
    if (!element.is_string()) return fail(invalid_type_text(element, kExpectString));
    list.push_back(element.get<std::string>());
  }
  return list;
}

}  // namespace korvash
