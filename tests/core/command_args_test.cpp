/*
 * Tests read_argument, which reads one key of a command's JSON arguments as a given C++ type and
 * returns either the value or a rejection text naming the key and the command. Each test passes
 * JSON texts through read_as and compares the dumped value or the full error text. Required types
 * reject both a missing key and null, the optional types read either as none, and arguments that
 * are not an object behave as if they had no keys.
 */
#include "core/command_args.hpp"

#include <gtest/gtest.h>

namespace korvash {
namespace {

using nlohmann::json;

// Reads `key` as T from `arguments` and gives the value as JSON or the rejection text.
template <class T>
std::string read_as(const json& arguments) {
  // "cmd" and "key" are the command and key names that every expected rejection text repeats.
  auto value = read_argument<T>(arguments, "cmd", "key");
  if (!value) return value.error();
  // Optional results wrap an inner optional, so absence prints as "none" and a present value is
  // dumped like the others.
  if constexpr (std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, std::optional<std::vector<std::string>>>) {
    return *value ? json(**value).dump() : "none";
  } else {
    return json(*value).dump();
  }
}

struct ArgumentCase {
  const char* arguments;
  std::string expected;
};

// Each rejection starts with the key and command names, then gives the detail.
std::string rejected(std::string_view detail) { return "invalid args `key` for command `cmd`: " + std::string(detail); }
const std::string kMissing = rejected("command cmd missing required key key");

// The JSON text is printed with each mismatch, since all cases of a test share one call.
void check(const std::vector<ArgumentCase>& cases, std::string (*read)(const json&)) {
  for (const auto& c : cases) EXPECT_EQ(read(json::parse(c.arguments)), c.expected) << c.arguments;
}

TEST(ArgumentReaders, String) {
  check({{R"({"key":"abc"})", R"("abc")"},
         {R"({"key":""})", R"("")"},
         {R"({"other":"x"})", kMissing},
         {R"({"key":null})", rejected("invalid type: null, expected a string")},
         {R"({"key":5})", rejected("invalid type: integer `5`, expected a string")},
         {R"({"key":true})", rejected("invalid type: boolean `true`, expected a string")},
         {R"({"key":["a"]})", rejected("invalid type: sequence, expected a string")},
         {R"({"key":{}})", rejected("invalid type: map, expected a string")}},
        read_as<std::string>);
}

TEST(ArgumentReaders, Boolean) {
  check({{R"({"key":false})", "false"},
         {R"({})", kMissing},
         {R"({"key":null})", rejected("invalid type: null, expected a boolean")},
         {R"({"key":"true"})", rejected(R"(invalid type: string "true", expected a boolean)")},
         {R"({"key":1})", rejected("invalid type: integer `1`, expected a boolean")}},
        read_as<bool>);
}

// The range is 0 to 4294967295, so -1 and 4294967296 are out of range; 1e3 is refused as a
// floating-point number even though its value is 1000.
TEST(ArgumentReaders, U32) {
  check({{R"({"key":0})", "0"},
         {R"({"key":4294967295})", "4294967295"},
         {R"({})", kMissing},
         {R"({"key":-1})", rejected("invalid value: integer `-1`, expected u32")},
         {R"({"key":4294967296})", rejected("invalid value: integer `4294967296`, expected u32")},
         {R"({"key":2.5})", rejected("invalid type: floating point `2.5`, expected u32")},
         {R"({"key":1e3})", rejected("invalid type: floating point `1000`, expected u32")},
         {R"({"key":"7"})", rejected(R"(invalid type: string "7", expected u32)")},
         {R"({"key":null})", rejected("invalid type: null, expected u32")}},
        read_as<std::uint32_t>);
}

// An element of the wrong type is reported with the element's own type and "expected a string".
TEST(ArgumentReaders, ListOfStrings) {
  check({{R"({"key":[]})", "[]"},
         {R"({"key":["a","b"]})", R"(["a","b"])"},
         {R"({})", kMissing},
         {R"({"key":"a"})", rejected(R"(invalid type: string "a", expected a sequence)")},
         {R"({"key":["a",1]})", rejected("invalid type: integer `1`, expected a string")},
         {R"({"key":null})", rejected("invalid type: null, expected a sequence")}},
        read_as<std::vector<std::string>>);
}

// Null and a missing key both give none, but a value of the wrong type is still refused.
TEST(ArgumentReaders, StringOrNull) {
  check({{R"({"key":"a"})", R"("a")"},
         {R"({"key":null})", "none"},
         {R"({})", "none"},
         {R"({"key":5})", rejected("invalid type: integer `5`, expected a string")}},
        read_as<std::optional<std::string>>);
}

TEST(ArgumentReaders, ListOfStringsOrNull) {
  check({{R"({"key":["a"]})", R"(["a"])"},
         {R"({"key":null})", "none"},
         {R"({})", "none"},
         {R"({"key":[null]})", rejected("invalid type: null, expected a string")},
         {R"({"key":{}})", rejected("invalid type: map, expected a sequence")}},
        read_as<std::optional<std::vector<std::string>>>);
}

TEST(ArgumentReaders, ArgumentsThatAreNotAnObjectHaveNoKeys) {
  // An array has no keys, so a required string is missing, while null arguments give none for an
  // optional one.
  EXPECT_EQ(read_as<std::string>(json::array()), kMissing);
  EXPECT_EQ(read_as<std::optional<std::string>>(json(nullptr)), "none");
}

}  // namespace
}  // namespace korvash
