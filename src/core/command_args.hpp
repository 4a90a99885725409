#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvash {

// The rejection text of an argument that cannot be read.
std::string invalid_argument_text(std::string_view key, std::string_view command, std::string_view detail);

// "command {} missing required key {}".
std::string missing_key_text(std::string_view command, std::string_view key);

// The reader's words for a JSON value of the wrong type or out of range.
std::string invalid_type_text(const nlohmann::json& found, std::string_view expected);
std::string invalid_value_text(const nlohmann::json& found, std::string_view expected);

// How a value of the argument object is read for one argument type. `read` gets the value when the key
// is present; `missing` says what an absent key gives: a value for the types that accept null, an error
// for the others. Errors are the reader's detail ("invalid type: null, expected a string").
template <class T>
struct ArgumentReader;

template <>
struct ArgumentReader<std::string> {
  static constexpr std::string_view type_name = "string";
  static Result<std::string> read(const nlohmann::json& value);
  static constexpr bool required = true;
};

template <>
struct ArgumentReader<bool> {
  static constexpr std::string_view type_name = "boolean";
  static Result<bool> read(const nlohmann::json& value);
  static constexpr bool required = true;
};

template <>
struct ArgumentReader<std::uint32_t> {
  static constexpr std::string_view type_name = "u32";
  static Result<std::uint32_t> read(const nlohmann::json& value);
  static constexpr bool required = true;
};

template <>
struct ArgumentReader<std::vector<std::string>> {
  static constexpr std::string_view type_name = "list of strings";
  static Result<std::vector<std::string>> read(const nlohmann::json& value);
  static constexpr bool required = true;
};

template <class T>
struct ArgumentReader<std::optional<T>> {
  static constexpr std::string_view type_name = ArgumentReader<T>::type_name == "string" ? "string or null"
                                                                                          : "list of strings or null";
  static Result<std::optional<T>> read(const nlohmann::json& value) {
    if (value.is_null()) return std::optional<T>();
    return ArgumentReader<T>::read(value);
  }
  static constexpr bool required = false;
};

// Reads the argument `key` of `command` from the argument object, with the dispatcher's rejection text.
template <class T>
Result<T> read_argument(const nlohmann::json& arguments, std::string_view command, std::string_view key) {
  const nlohmann::json* value = nullptr;
  if (arguments.is_object()) {
    if (auto found = arguments.find(key); found != arguments.end()) value = &*found;
  }
  if (value == nullptr) {
    if constexpr (ArgumentReader<T>::required) {
      return fail(invalid_argument_text(key, command, missing_key_text(command, key)));
    } else {
      return T();
    }
  }
  auto read = ArgumentReader<T>::read(*value);
  if (!read) return fail(invalid_argument_text(key, command, read.error()));
  return read;
}

}  // namespace korvash
