/*
 * Tests reading and writing the settings JSON. A table of texts fixes which files parse_settings
 * accepts: download_location and initialized are required, the two profile maps hold only strings,
 * and unknown keys are skipped. Any duplicate key, trailing text, empty input or byte order mark
 * is refused. Other tests check that every field is read, that serialize_settings writes compact
 * JSON in field order that reads back equal, and that invalid UTF-8 in a value is replaced rather
 * than making the write fail.
 */
#include "core/settings.hpp"

#include <gtest/gtest.h>

namespace korvash {
namespace {

struct ReadCase {
  const char* name;
  const char* text;
  bool readable;
};

// Found by argument-dependent lookup, so a failing case is printed by its name.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class SettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReadTest, AcceptsOnlyWhatTheFileRulesAllow) {
  const auto& c = GetParam();
  auto settings = parse_settings(c.text);
  // On failure the parser's error is printed to show why a readable text was refused.
  EXPECT_EQ(settings.has_value(), c.readable) << (settings ? "" : settings.error());
}

// Duplicates are refused at every level, even for an unknown key or inside a profile map, although
// unknown keys themselves are skipped. A map must be an object, not null or an array, and its
// values must be strings, not null.
INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsReadTest,
    ::testing::Values(
        ReadCase{"minimal", R"({"download_location":"/d","initialized":true})", true},
        ReadCase{"any_order_and_whitespace",
                 " {\n \"initialized\" : false ,\"profile_versions\":{},\"download_location\":\"\"}\t\n", true},
        ReadCase{"unknown_key_skipped", R"({"download_location":"","initialized":true,"theme":{"a":[1,2]}})", true},
        ReadCase{"missing_download_location", R"({"initialized":true})", false},
        ReadCase{"missing_initialized", R"({"download_location":"/d"})", false},
        ReadCase{"duplicate_key", R"({"download_location":"/d","initialized":true,"initialized":true})", false},
        ReadCase{"duplicate_unknown_key", R"({"download_location":"/d","initialized":true,"x":1,"x":2})", false},
        ReadCase{"duplicate_key_in_map",
                 R"({"download_location":"/d","initialized":true,"profile_versions":{"beta":"1","beta":"2"}})", false},
        ReadCase{"location_not_string", R"({"download_location":5,"initialized":true})", false},
        ReadCase{"initialized_not_boolean", R"({"download_location":"/d","initialized":"true"})", false},
        ReadCase{"map_value_null", R"({"download_location":"/d","initialized":true,"profile_locations":{"beta":null}})",
                 false},
        ReadCase{"map_not_object", R"({"download_location":"/d","initialized":true,"profile_versions":[]})", false},
        ReadCase{"map_null", R"({"download_location":"/d","initialized":true,"profile_versions":null})", false},
        ReadCase{"trailing_text", R"({"download_location":"/d","initialized":true}x)", false},
        ReadCase{"second_object", R"({"download_location":"/d","initialized":true}{})", false},
        ReadCase{"not_an_object", R"(["download_location"])", false},
        ReadCase{"truncated", R"({"download_location":"/d","initiali)", false},
        ReadCase{"empty", "", false},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBF{\"download_location\":\"/d\",\"initialized\":true}", false}),
    [](const auto& test) { return test.param.name; });

TEST(SettingsRead, ReadsEveryField) {
  // Fields come out of their declared order, and the backslashes in the path are escaped in the
  // JSON text.
  auto settings = parse_settings(
      R"({"profile_versions":{"latest":"1.2.3.4"},"download_location":"C:\\Games\\K","initialized":true,)"
      R"("profile_locations":{"beta":"/b","legacy":""}})");
  ASSERT_TRUE(settings) << settings.error();
  EXPECT_EQ(*settings, (Settings{.download_location = "C:\\Games\\K",
                                 .initialized = true,
                                 .profile_locations = {{"beta", "/b"}, {"legacy", ""}},
                                 .profile_versions = {{"latest", "1.2.3.4"}}}));
}

TEST(SettingsWrite, IsCompactInFieldOrder) {
  // Only download_location is set, so initialized defaults to false and both maps are written as
  // empty objects.
  EXPECT_EQ(serialize_settings(Settings{.download_location = "/home/p/.local/share/Korvash"}),
            R"({"download_location":"/home/p/.local/share/Korvash","initialized":false,)"
            R"("profile_locations":{},"profile_versions":{}})");

  // Holds a backslash, quotes and a newline, which the writer must escape so that the text reads
  // back equal.
  Settings full{.download_location = "D:\\\"K\"\n",
                .initialized = true,
                .profile_locations = {{"beta", "/games/b"}},
                .profile_versions = {{"latest", "1.0.0.1"}, {"legacy", "0.9"}}};
  std::string text = serialize_settings(full);
  EXPECT_EQ(text,
            R"({"download_location":"D:\\\"K\"\n","initialized":true,"profile_locations":{"beta":"/games/b"},)"
            R"("profile_versions":{"latest":"1.0.0.1","legacy":"0.9"}})");
  auto back = parse_settings(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, full);
}

TEST(SettingsWrite, ReplacesInvalidUtf8InsteadOfFailing) {
  // The invalid byte becomes the three bytes of U+FFFD. The first 32 bytes run from the opening
  // brace to the value's closing quote: 28 bytes up to "/home/", three for the replacement and one
  // for the quote.
  auto text = serialize_settings(Settings{.download_location = "/home/\xff"});
  EXPECT_EQ(text.substr(0, 32), "{\"download_location\":\"/home/\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace korvash
