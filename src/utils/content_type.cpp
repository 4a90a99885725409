/*
 * Reads the `charset` parameter out of a Content-Type value. `content_type_charset` first refuses
 * text holding anything but tabs and visible ASCII, then hands it to a reader that walks type,
 * "/", subtype and the ";"-separated parameters with a single cursor. Any step that does not match
 * the grammar makes the whole value yield none, so a charset met before a later syntax error is
 * dropped too.
 */
#include "utils/content_type.hpp"

#include <algorithm>
#include <cctype>

#include "utils/http_transfer.hpp"

namespace korvash {
namespace {

// A reader of media types as HTTP writes them: type "/" subtype *( OWS ";" OWS [ name "=" value ] ).
class MediaTypeReader {
 public:
  explicit MediaTypeReader(std::string_view text) : text_(text) {}

  // The first `charset` parameter wins, but later parameters are still read, so a broken one after
  // it still rejects the value: "text/html; charset=utf-8; charset=x" gives "utf-8".
  std::optional<std::string> charset() {
    skip_space();
    if (token().empty() || !take('/') || token().empty()) return std::nullopt;
    std::optional<std::string> found;
    for (;;) {
      skip_space();
      if (at_end()) return found;
      if (!take(';')) return std::nullopt;
      skip_space();
      // Empty parameters, as in "a/b;;charset=x" or a trailing ";", are passed over.
      if (at_end() || peek() == ';') continue;
      const std::string_view name = token();
      if (name.empty() || !take('=')) return std::nullopt;
      auto value = parameter_value();
      if (!value) return std::nullopt;
      if (!found && equals_ignoring_case(name, "charset")) found = std::move(*value);
    }
  }

 private:
  static bool is_token_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  }

  static bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
  }

  bool at_end() const { return at_ == text_.size(); }
  char peek() const { return text_[at_]; }

  bool take(char c) {
    if (at_end() || peek() != c) return false;
    ++at_;
    return true;
  }

  void skip_space() {
    while (!at_end() && (peek() == ' ' || peek() == '\t')) ++at_;
  }

  // Stays put and returns an empty view when the next character is not a token character; callers
  // treat empty as a failed match.
  std::string_view token() {
    const std::size_t start = at_;
    while (!at_end() && is_token_char(peek())) ++at_;
    return text_.substr(start, at_ - start);
  }

  // A backslash in a quoted value keeps the next character as it is, so `"a\"b"` reads as a"b; a
  // missing closing quote or a final lone backslash fails.
  std::optional<std::string> parameter_value() {
    if (!take('"')) {
      const std::string_view value = token();
      if (value.empty()) return std::nullopt;
      return std::string(value);
    }
    std::string value;
    while (!at_end()) {
      const char c = text_[at_++];
      if (c == '"') return value;
      if (c == '\\') {
        if (at_end()) return std::nullopt;
        value.push_back(text_[at_++]);
      } else {
        value.push_back(c);
      }
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::string> content_type_charset(std::string_view content_type) {
  if (!is_visible_header_text(content_type)) return std::nullopt;
  return MediaTypeReader(content_type).charset();
}

}  // namespace korvash
