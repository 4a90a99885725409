/*
 * Checks parse_strict_json, which parses JSON but refuses duplicate keys and trailing content.
 * Also checks read_strict_json, which feeds parse events to a StrictJsonReader whose callbacks may
 * refuse a value. Each error ends with a line and a 1-based column, or column 0 for empty input.
 * For a duplicate key the position is the key's closing quote; for a rejected scalar it is the
 * scalar's last character.
 */
#include "utils/strict_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvash {
namespace {

TEST(ParseStrictJson, KeepsKeysInFileOrderUnlessAskedToSortThem) {
  // The leading space and the trailing newline are allowed around the single value.
  const char* text = " {\"b\": 1, \"a\": [true, null, -2.5, \"x\"], \"c\": {}}\n";
  // Without a template argument the result keeps keys in file order.
  auto parsed = parse_strict_json(text);
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->dump(), R"({"b":1,"a":[true,null,-2.5,"x"],"c":{}})");
  // nlohmann::json stores object members in a sorted map, so the dump comes out sorted.
  auto sorted = parse_strict_json<nlohmann::json>(text);
  ASSERT_TRUE(sorted) << sorted.error();
  EXPECT_EQ(sorted->dump(), R"({"a":[true,null,-2.5,"x"],"b":1,"c":{}})");
}

struct Fault {
  const char* text;
  const char* error;
};

class ParseStrictJsonFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ParseStrictJsonFault, NamesTheFaultAndWhereItIs) {
  auto parsed = parse_strict_json(GetParam().text);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error(), GetParam().error);
}

// In {"x":{"y":1,"y":2}} the second "y" ends at column 15. In "{} {}" the fault is the second '{',
// at column 4. Duplicates are found at any depth, inside arrays too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseStrictJsonFault,
    ::testing::Values(
        Fault{"{\"a\": 1,\n  \"a\": 2}", "duplicate field `a` at line 2 column 5"},
        Fault{R"({"x":{"y":1,"y":2}})", "duplicate field `y` at line 1 column 15"},
        Fault{R"([{"k":1},{"k":2,"k":3}])", "duplicate field `k` at line 1 column 19"},
        Fault{"{}\n ]",
              "syntax error while parsing value - unexpected ']'; expected end of input at line 2 column 2"},
        Fault{"{} {}",
              "syntax error while parsing value - unexpected '{'; expected end of input at line 1 column 4"},
        Fault{"{\"a\": 1,}",
              "syntax error while parsing object key - unexpected '}'; expected string literal at line 1 "
              "column 9"},
        Fault{"",
              "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal "
              "at line 1 column 0"}));

// Rejects the first scalar it meets, to show where each kind of event is placed.
class FirstScalarRejecter final : public StrictJsonReader {
 public:
  bool null() override { return reject("null"); }
  bool boolean(bool) override { return reject("boolean"); }
  // Numbers go through reject_number rather than reject. The placement cases with a number
  // followed by a space, comma, newline or end of input show that it is still placed at its last
  // digit.
  bool number_integer(number_integer_t) override { return reject_number("number"); }
  bool number_unsigned(number_unsigned_t) override { return reject_number("number"); }
  bool number_float(number_float_t, const string_t&) override { return reject_number("number"); }
  bool string(string_t&) override { return reject("string"); }
  // Container callbacks return true, so parsing goes on until the first scalar.
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
};

struct Placement {
  const char* text;
  const char* error;
};

class StrictJsonReaderPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(StrictJsonReaderPlacement, PlacesARejectedValueAtItsLastCharacter) {
  FirstScalarRejecter reader;
  auto read = read_strict_json(GetParam().text, reader);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictJsonReaderPlacement,
                         ::testing::Values(Placement{"{\"k\": \"text\"}", "string at line 1 column 12"},
                                           Placement{"[\n  null]", "null at line 2 column 6"},
                                           Placement{"[false ]", "boolean at line 1 column 6"},
                                           Placement{"[123,4]", "number at line 1 column 4"},
                                           Placement{"{\"k\":-7}", "number at line 1 column 7"},
                                           Placement{"[1.5e3 ]", "number at line 1 column 6"},
                                           Placement{"[12\n]", "number at line 1 column 3"},
                                           Placement{"42", "number at line 1 column 2"}));

}  // namespace
}  // namespace korvash
