/*
 * Parses JSON through the library's event interface, with a reader that sees each event and can
 * stop the parse. read_strict_json resets the reader, then runs the strict parser over
 * CountingIterators that raise the reader's consumed count. Any rejection can therefore be placed
 * at a line and column by position_of, and the reject functions keep only the first fault.
 * StrictBuilder is one such reader: it rebuilds the document from a stack of pointers to the open
 * containers and refuses a key already present in the current object.
 */
#include "utils/strict_json.hpp"

#include <fmt/format.h>

#include <iterator>
#include <utility>
#include <vector>

namespace korvash {
namespace {

struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 0;
};

// Line and column (1-based, the column of the last character read) of a byte offset.
TextPosition position_of(std::string_view text, std::size_t offset) {
  TextPosition at;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 0;
    } else {
      ++at.column;
    }
  }
  return at;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Counts the characters the parser has consumed, so events can be placed in the text.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, std::size_t* consumed) : at_(at), consumed_(consumed) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*consumed_;
    return *this;
  }
  // Only the place is compared: both iterators share one count, and the parser stops when the
  // advancing one reaches the end.
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  std::size_t* consumed_;
};

// Builds the document like the library's own DOM parser, and refuses a duplicate key.
template <class Json>
class StrictBuilder final : public StrictJsonReader {
 public:
  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& name) override {
    // The check runs on the object now open, before the name is stored, so a key repeated in a
    // nested object is compared only with that object's own keys.
    if (stack_.back()->contains(name)) return reject_duplicate_key(name);
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }

  Json take() && { return std::move(root_); }

 private:
  // Inside an object the value goes under key_, the name from the latest key event.
  bool add(Json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
    } else if (stack_.back()->is_object()) {
      (*stack_.back())[key_] = std::move(value);
    } else {
      stack_.back()->push_back(std::move(value));
    }
    return true;
  }
  bool open(Json container) {
    Json* placed;
    if (stack_.empty()) {
      root_ = std::move(container);
      placed = &root_;
    } else if (stack_.back()->is_object()) {
      // The pointers on the stack stay valid: a container's parent gains no further members until
      // that container has closed and been popped.
      placed = &((*stack_.back())[key_] = std::move(container));
    } else {
      stack_.back()->push_back(std::move(container));
      placed = &stack_.back()->back();
    }
    stack_.push_back(placed);
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Json*> stack_;
  std::string key_;
};

}  // namespace

bool StrictJsonReader::binary(binary_t&) {
  return reject("binary values are not JSON");
}

bool StrictJsonReader::parse_error(std::size_t offset, const std::string&,
                                   const nlohmann::detail::exception& error) {
  std::string what = error.what();
  // The library's text reads "[json.exception...] parse error at line L, column C: <what>".
  if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
  return reject_at(std::move(what), offset);
}

bool StrictJsonReader::reject(std::string what) {
  return reject_at(std::move(what), consumed_);
}

bool StrictJsonReader::reject_number(std::string what) {
  // A number always ends in a digit; anything else read last is the character after it.
  std::size_t end = consumed_;
  // For "[12," the comma is read before the number event, so the count is 4; stepping back one
  // gives column 3, the number's last digit.
  if (end > 0 && end <= text_.size() && !is_digit(text_[end - 1])) --end;
  return reject_at(std::move(what), end);
}

bool StrictJsonReader::reject_duplicate_key(std::string_view name) {
  return reject(fmt::format("duplicate field `{}`", name));
}

bool StrictJsonReader::reject_at(std::string what, std::size_t offset) {
  // Later rejections still return false but leave the first message alone.
  if (fault_.empty()) {
    auto at = position_of(text_, offset);
    fault_ = fmt::format("{} at line {} column {}", what, at.line, at.column);
  }
  return false;
}

Result<void> read_strict_json(std::string_view text, StrictJsonReader& reader) {
  // Resetting all three lets one reader be used for several texts.
  reader.text_ = text;
  reader.consumed_ = 0;
  reader.fault_.clear();
  // The parser would pass over a byte-order mark silently, but it is not JSON whitespace.
  if (text.starts_with("\xEF\xBB\xBF")) return fail("a byte-order mark stands before the JSON value");
  CountingIterator first(text.data(), &reader.consumed_);
  CountingIterator last(text.data() + text.size(), &reader.consumed_);
  if (!nlohmann::ordered_json::sax_parse(first, last, &reader, nlohmann::detail::input_format_t::json,
                                         /*strict=*/true)) {
    // fault_ holds whatever stopped the parse first: a reject function or parse_error.
    return fail(std::move(reader.fault_));
  }
  return {};
}

template <class Json>
Result<Json> parse_strict_json(std::string_view text) {
  StrictBuilder<Json> builder;
  if (auto read = read_strict_json(text, builder); !read) return fail(std::move(read.error()));
  return std::move(builder).take();
}

// These are the two kinds the header declares as extern templates, so other files use these
// copies.
template Result<nlohmann::ordered_json> parse_strict_json(std::string_view text);
template Result<nlohmann::json> parse_strict_json(std::string_view text);

}  // namespace korvash
