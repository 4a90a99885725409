/*
 * Tests three readers. read_mod_manifest turns parsed JSON into a ModManifest, parse_mod_manifest
 * reads file text strictly, and read_argument reads a command argument and prefixes reader errors
 * with the dispatcher's wording. Each record type (ModManifest, InstalledMod, InstalledModFile) is
 * accepted either as an object with keys in any order or as an array in field order. Errors name
 * the expected type in a fixed wording. Results are compared by dumping the read manifest back as
 * sorted JSON, which makes the defaults filled in for left-out keys visible.
 */
#include "mods/mod_manifest_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvash {
namespace {

using nlohmann::json;

// A file and a mod with every required key, for building the cases.
constexpr const char* kFile = R"({"filename":"a.k7z","hash":"","type":"k7z"})";
// Returns an object-form mod with only the required keys. extra is pasted just before the closing
// brace, so a non-empty extra must start with a comma.
std::string mod_with(const std::string& extra) {
  return R"({"id":"m","name":"N","author":"A","installedVersion":"1","enabled":true,"loadOrder":1,"files":[],)"
         R"("isCustom":false,"installedAt":"t")" +
         extra + "}";
}
std::string manifest_with_mod(const std::string& mod) {
  return R"({"version":1,"mods":[)" + mod + "]}";
}
std::string manifest_with_file(const std::string& file) {
  // Wraps a file in an array-form mod whose own twelve slots are valid. The slot order is id,
  // apiModId, name, author, installedVersion, installedVersionId, enabled, loadOrder, files,
  // isCustom, isMap, installedAt.
  return manifest_with_mod(R"(["m",null,"N","A","1",null,true,1,[)" + file + R"(],false,false,"t"])");
}

// The manifest read from the text, written back as a sorted JSON reply; or the reader's error.
std::string read(const std::string& text) {
  // json::parse throws on malformed text, so every case given here must be valid JSON; only the
  // reader's structural checks are exercised.
  auto manifest = read_mod_manifest(json::parse(text));
  return manifest ? json(*manifest).dump() : "error: " + manifest.error();
}

struct ReadCase {
  std::string text;
  std::string expected;
};

// In the expected replies, left-out optional keys read as null ids, false isMap and an empty
// ignoredFiles list. A file read with only its three required keys gets enabled true, size 0 and
// modified false.
const std::string kEmpty = R"({"ignoredFiles":[],"mods":[],"version":1})";
const std::string kReadMod =
    R"({"ignoredFiles":[],"mods":[{"apiModId":null,"author":"A","enabled":true,"files":[],"id":"m",)"
    R"("installedAt":"t","installedVersion":"1","installedVersionId":null,"isCustom":false,"isMap":false,)"
    R"("loadOrder":1,"name":"N"}],"version":1})";
const std::string kReadFile =
    R"({"ignoredFiles":[],"mods":[{"apiModId":null,"author":"A","enabled":true,"files":[{"enabled":true,)"
    R"("filename":"a.k7z","hash":"","modified":false,"size":0,"type":"k7z"}],"id":"m","installedAt":"t",)"
    R"("installedVersion":"1","installedVersionId":null,"isCustom":false,"isMap":false,"loadOrder":1,"name":"N"}],)"
    R"("version":1})";

TEST(ReadModManifest, AcceptsObjectsInAnyKeyOrderAndSkipsUnknownKeys) {
  // Unknown keys are skipped, including nested ones and Version with a capital V. The largest u32
  // version, 4294967295, is kept exactly.
  const ReadCase cases[] = {
      {R"({"version":1,"mods":[]})", kEmpty},
      {R"({"mods":[],"extra":{"deep":[1,{"x":null}]},"version":7,"ignoredFiles":["a","b"],"Version":"x"})",
       R"({"ignoredFiles":["a","b"],"mods":[],"version":7})"},
      {manifest_with_mod(mod_with("")), kReadMod},
      {manifest_with_mod(mod_with(R"(,"apiModId":null,"installedVersionId":null,"unknown":[])")), kReadMod},
      {manifest_with_file(kFile), kReadFile},
      {R"({"version":4294967295,"mods":[]})", R"({"ignoredFiles":[],"mods":[],"version":4294967295})"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.expected) << c.text;

  // The largest u64 size reads without loss.
  auto full = read_mod_manifest(json::parse(manifest_with_file(
      R"({"filename":"b","hash":"h","type":"xml","enabled":false,"size":18446744073709551615,"modified":true})")));
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full->mods[0].files[0], (InstalledModFile{"b", "h", "xml", false, 18446744073709551615u, true}));
  // An installedVersionId of 0 reads as 0, distinct from null.
  auto ids =
      read_mod_manifest(json::parse(manifest_with_mod(mod_with(R"(,"apiModId":5,"installedVersionId":0)"))));
  ASSERT_TRUE(ids) << ids.error();
  EXPECT_EQ(ids->mods[0].api_mod_id, 5u);
  EXPECT_EQ(ids->mods[0].installed_version_id, 0u);
}

TEST(ReadModManifest, AcceptsTheArrayFormWithTrailingDefaultsLeftOut) {
  // In array form, trailing fields that have defaults may be dropped. [1,[]] leaves out
  // ignoredFiles, and a three-element file leaves out enabled, size and modified.
  const ReadCase cases[] = {
      {R"([1,[]])", kEmpty},
      {R"([1,[],["x"]])", R"({"ignoredFiles":["x"],"mods":[],"version":1})"},
      {manifest_with_mod(R"(["m",null,"N","A","1",null,true,1,[],false,false,"t"])"), kReadMod},
      {manifest_with_file(R"(["a.k7z","","k7z"])"), kReadFile},
      {manifest_with_file(R"(["a.k7z","","k7z",true,0,false])"), kReadFile},
      {R"([1,[)" + mod_with("") + "]]", kReadMod},  // forms mix freely
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.expected) << c.text;
}

TEST(ReadModManifest, RefusesWhatBreaksTheRules) {
  // Key matching is case-sensitive, so Mods does not stand in for mods.
  const ReadCase cases[] = {
      // A missing required key; the first in field order is named.
      {R"({"mods":[]})", "missing field `version`"},
      {R"({})", "missing field `version`"},
      {R"({"version":1})", "missing field `mods`"},
      {R"({"version":1,"Mods":[]})", "missing field `mods`"},
      {manifest_with_mod(R"({"id":"m","installedAt":"t"})"), "missing field `name`"},
      {manifest_with_mod(R"({"installedAt":"t"})"), "missing field `id`"},
      {manifest_with_file(R"({"type":"k7z","hash":""})"), "missing field `filename`"},
      {manifest_with_file(R"({"filename":"a","hash":""})"), "missing field `type`"},
      // null only for the two catalogue ids, also where a default exists.
      {R"({"version":null,"mods":[]})", "invalid type: null, expected u32"},
      {R"({"version":1,"mods":null})", "invalid type: null, expected a sequence"},
      {R"({"version":1,"mods":[],"ignoredFiles":null})", "invalid type: null, expected a sequence"},
      {manifest_with_mod(mod_with(R"(,"isMap":null)")), "invalid type: null, expected a boolean"},
      {manifest_with_file(R"({"filename":"a","hash":"","type":"k7z","size":null})"),
       "invalid type: null, expected u64"},
      {manifest_with_file(R"(["a",null,"k7z"])"), "invalid type: null, expected a string"},
      // Unsigned integers within their range.
      {manifest_with_mod(R"(["m",null,"N","A","1",null,true,4294967296,[],false,false,"t"])"),
       "invalid value: integer `4294967296`, expected u32"},
      {manifest_with_mod(R"(["m",null,"N","A","1",null,true,-1,[],false,false,"t"])"),
       "invalid value: integer `-1`, expected u32"},
      {manifest_with_mod(mod_with(R"(,"apiModId":-3)")), "invalid value: integer `-3`, expected u32"},
      {manifest_with_mod(mod_with(R"(,"installedVersionId":1.0)")),
       "invalid type: floating point `1`, expected u32"},
      {manifest_with_file(R"(["a","","k7z",true,1.5])"), "invalid type: floating point `1.5`, expected u64"},
      {manifest_with_file(R"(["a","","k7z",true,1e2])"), "invalid type: floating point `100`, expected u64"},
      {manifest_with_file(R"(["a","","k7z",true,-1])"), "invalid value: integer `-1`, expected u64"},
      {manifest_with_file(R"(["a","","k7z",true,18446744073709551616])"),
       "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      // Exact types.
      {manifest_with_mod(mod_with(R"(,"apiModId":"5")")), R"(invalid type: string "5", expected u32)"},
      {manifest_with_file(R"(["a","","k7z",1])"), "invalid type: integer `1`, expected a boolean"},
      {manifest_with_file(R"([7,"","k7z"])"), "invalid type: integer `7`, expected a string"},
      {R"({"version":1,"mods":[],"ignoredFiles":["a",2]})", "invalid type: integer `2`, expected a string"},
      {R"({"version":1,"mods":{}})", "invalid type: map, expected a sequence"},
      // A record in neither form.
      {"5", "invalid type: integer `5`, expected struct ModManifest"},
      {"null", "invalid type: null, expected struct ModManifest"},
      {R"({"version":1,"mods":["m"]})", R"(invalid type: string "m", expected struct InstalledMod)"},
      {manifest_with_file("true"), "invalid type: boolean `true`, expected struct InstalledModFile"},
      // The array form: an earlier field left out, or more elements than fields.
      {"[]", "invalid length 0, expected struct ModManifest with 3 elements"},
      {"[1]", "invalid length 1, expected struct ModManifest with 3 elements"},
      {R"([1,[],[],4])", "invalid length 4, expected struct ModManifest with 3 elements"},
      {manifest_with_mod(R"(["m",null,"N","A","1",null,true,1,[],false,false])"),
       "invalid length 11, expected struct InstalledMod with 12 elements"},
      {manifest_with_mod(R"(["m",null,"N","A","1",null,true,1,[],false,false,"t",1])"),
       "invalid length 13, expected struct InstalledMod with 12 elements"},
      {manifest_with_file(R"(["a",""])"),
       "invalid length 2, expected struct InstalledModFile with 6 elements"},
      {manifest_with_file(R"(["a","","k7z",true,0,false,0])"),
       "invalid length 7, expected struct InstalledModFile with 6 elements"},
  };
  // Numbers are judged by their JSON form. 1.0 and 1e2 count as floats although whole, and
  // 18446744073709551616, one past the u64 range, becomes a double and is reported as a float.
  // Strings are never converted to numbers. An array shorter than its required fields reports a
  // wrong length rather than a missing field.
  for (const auto& c : cases) EXPECT_EQ(read(c.text), "error: " + c.expected) << c.text;
}

TEST(ParseModManifest, ReadsTheFileTextStrictly) {
  // Text-level checks sit on top of the tree reader. Duplicate keys are refused at any depth,
  // unknown ones included, as are a leading byte-order mark, content after the value other than
  // whitespace, and invalid UTF-8.
  const std::string valid = R"({"version":1,"mods":[]})";
  EXPECT_TRUE(parse_mod_manifest(valid));
  EXPECT_TRUE(parse_mod_manifest(valid + " \t\r\n"));

  const struct {
    std::string text;
    std::string error_start;
  } refused[] = {
      {R"({"version":1,"version":1,"mods":[]})", "duplicate field `version`"},
      {manifest_with_mod(mod_with(R"(,"name":"again")")), "duplicate field `name`"},
      {manifest_with_mod(mod_with(R"(,"x":1,"x":2)")), "duplicate field `x`"},
      {"\xEF\xBB\xBF" + valid, "a byte-order mark"},
      {R"({"version":1,"mods":[],})", "syntax error"},
      {valid + " {}", "syntax error"},
      {R"({"version":1,"mods":[],"ignoredFiles":["\xFF"]})", "syntax error"},
      {R"({"version":1})", "missing field `mods`"},
      {"", "syntax error"},
  };
  for (const auto& c : refused) {
    auto parsed = parse_mod_manifest(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_THAT(parsed.error(), ::testing::StartsWith(c.error_start)) << c.text;
  }
}

TEST(ParseModManifest, ReadsValuesNestedAMillionLevelsDeep) {
  // Work done recursively per level would run out of stack long before.
  constexpr std::size_t depth = 1'000'000;
  // The input is two million bytes: a million opening brackets followed by a million closing ones.
  const auto nested = std::string(depth, '[') + std::string(depth, ']');

  // As the value of an unknown key, the nesting is skipped and the manifest reads as the default.
  auto skipped = parse_mod_manifest(R"({"version":1,"mods":[],"extra":)" + nested + "}");
  ASSERT_TRUE(skipped) << skipped.error();
  EXPECT_EQ(*skipped, ModManifest{});
  // As the whole document, the outer array is read in array form with one element, so the error is
  // a wrong length. Reaching that error shows the depth was handled without exhausting the stack.
  auto refused = parse_mod_manifest(nested);
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error(), ::testing::StartsWith("invalid length 1"));
}

TEST(ModManifestArgument, ReadsTheArgumentWithTheDispatchersTexts) {
  const std::string prefix = "invalid args `manifest` for command `save_mod_manifest`: ";
  auto read_arg = [](const char* arguments) {
    // read_argument takes its key from the argument object and ignores others such as profile. A
    // missing key gets its own message, and every error carries the argument and command names.
    auto manifest = read_argument<ModManifest>(json::parse(arguments), "save_mod_manifest", "manifest");
    return manifest ? json(*manifest).dump() : manifest.error();
  };
  EXPECT_EQ(read_arg(R"({"profile":"latest","manifest":{"version":2,"mods":[]}})"),
            R"({"ignoredFiles":[],"mods":[],"version":2})");
  EXPECT_EQ(read_arg(R"({"manifest":[2,[]]})"), R"({"ignoredFiles":[],"mods":[],"version":2})");
  EXPECT_EQ(read_arg(R"({"profile":"latest"})"),
            prefix + "command save_mod_manifest missing required key manifest");
  EXPECT_EQ(read_arg(R"({"manifest":"text"})"),
            prefix + R"(invalid type: string "text", expected struct ModManifest)");
  EXPECT_EQ(read_arg(R"({"manifest":{"version":1}})"), prefix + "missing field `mods`");
}

}  // namespace
}  // namespace korvash
