#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash {

// Parses one JSON value the strict way our files are read: a key given twice in one object, or
// anything but whitespace after the value, is an error. Objects keep their keys in file order in an
// ordered_json and sort them in a json. The error describes what is wrong and where ("... at line L
// column C").
template <class Json = nlohmann::ordered_json>
Result<Json> parse_strict_json(std::string_view text);
extern template Result<nlohmann::ordered_json> parse_strict_json(std::string_view text);
extern template Result<nlohmann::json> parse_strict_json(std::string_view text);

// Base of readers that check a document while it is parsed, one event at a time, so that a fault is
// reported where it stands in the text and no document has to be built. Each event returns false to
// stop the parse; the reject functions record the fault and return false.
class StrictJsonReader : public nlohmann::json_sax<nlohmann::ordered_json> {
 public:
  bool binary(binary_t& value) final;
  bool parse_error(std::size_t offset, const std::string& last_token,
                   const nlohmann::detail::exception& error) final;

 protected:
  // "{what} at line L column C", placed at the last character of the current event.
  bool reject(std::string what);
  // The same for a number event: the parser finds a number's end only by reading one character past it.
  bool reject_number(std::string what);
  bool reject_duplicate_key(std::string_view name);

 private:
  friend Result<void> read_strict_json(std::string_view text, StrictJsonReader& reader);

  bool reject_at(std::string what, std::size_t offset);

  std::string_view text_;
  std::size_t consumed_ = 0;
  std::string fault_;
};

// Parses the text and hands every event to the reader. Fails with the reader's first fault or the
// parser's own description; anything but whitespace after the value is a fault as well.
Result<void> read_strict_json(std::string_view text, StrictJsonReader& reader);

}  // namespace korvash
