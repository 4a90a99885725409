/*
 * Tests the manifest file layer. mod_manifest_file_text renders a ModManifest as
 * two-space-indented JSON, compared byte for byte with a hand-written text, while the nlohmann
 * conversions used for replies emit keys sorted. save_manifest_file replaces mods.json, sets an
 * unreadable previous file aside and leaves nothing else behind. load_manifest_or_default falls
 * back to an empty ModManifest for any text it cannot read. The command tests go through State,
 * whose launcher folders must be set first, and map a profile name to mods/<profile> under
 * launcher_dir.
 */
#include "mods/mod_manifest_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/command.hpp"
#include "mods/mod_manifest_reader.hpp"
#include "support/launcher_state.hpp"
#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::read_file;
using ::testing::StartsWith;
using testing::TempFolder;
using testing::write_file;

// Returns the entry names sorted, so a listing can be matched with ElementsAre whatever order
// directory_iterator yields them in.
std::vector<std::string> entries_of(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

// Builds a manifest that stresses escaping and limits. It has a file name with control characters
// and DEL, a name with non-ASCII letters, quotes and a slash, and an author with a backslash. It
// pairs a null api_mod_id with the largest u32 one, and includes empty strings and an empty file
// list.
ModManifest sample_manifest() {
  InstalledModFile file{.filename = "line\nbreak\t\x01\x1f\b\f\r\x7f.k7z",
                        .hash = "ab",
                        .type = "k7z",
                        .enabled = false,
                        .size = 12,
                        .modified = true};
  InstalledMod first{.id = "cool-mod",
                     .api_mod_id = std::nullopt,
                     .name = "Ünïcode \"Q\" a/b",
                     .author = "A\\B",
                     .installed_version = "1.0",
                     .installed_version_id = 7,
                     .enabled = true,
                     .load_order = 3,
                     .files = {file},
                     .is_custom = false,
                     .is_map = false,
                     .installed_at = "2024-01-02T03:04:05Z"};
  InstalledMod map{.id = "custom-1700000000000",
                   .api_mod_id = 4294967295u,
                   .name = "",
                   .author = "Custom",
                   .installed_version = "",
                   .installed_version_id = 0,
                   .enabled = false,
                   .load_order = 0,
                   .files = {},
                   .is_custom = true,
                   .is_map = true,
                   .installed_at = ""};
  return ModManifest{.version = 7, .mods = {first, map}, .ignored_files = {"x.k7z"}};
}

// Written out by hand, byte for byte.
const std::string kSampleText = R"({
  "version": 7,
  "mods": [
    {
      "id": "cool-mod",
      "apiModId": null,
      "name": "Ünïcode \"Q\" a/b",
      "author": "A\\B",
      "installedVersion": "1.0",
      "installedVersionId": 7,
      "enabled": true,
      "loadOrder": 3,
      "files": [
        {
          "filename": "line\nbreak\t\u0001\u001f\b\f\r)"
                                "\x7f"
                                R"(.k7z",
          "hash": "ab",
          "type": "k7z",
          "enabled": false,
          "size": 12,
          "modified": true
        }
      ],
      "isCustom": false,
      "isMap": false,
      "installedAt": "2024-01-02T03:04:05Z"
    },
    {
      "id": "custom-1700000000000",
      "apiModId": 4294967295,
      "name": "",
      "author": "Custom",
      "installedVersion": "",
      "installedVersionId": 0,
      "enabled": false,
      "loadOrder": 0,
      "files": [],
      "isCustom": true,
      "isMap": true,
      "installedAt": ""
    }
  ],
  "ignoredFiles": [
    "x.k7z"
  ]
})";

TEST(ModManifestFileText, IsWrittenByteForByte) {
  auto text = mod_manifest_file_text(sample_manifest());
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(*text, kSampleText);

  auto empty = mod_manifest_file_text(ModManifest{});
  ASSERT_TRUE(empty) << empty.error();
  // A default ModManifest writes version 1, and empty arrays stay on one line as [] instead of
  // opening an indented block.
  EXPECT_EQ(*empty, "{\n  \"version\": 1,\n  \"mods\": [],\n  \"ignoredFiles\": []\n}");
}

TEST(ModManifestFileText, RefusesTextThatIsNotUtf8) {
  ModManifest manifest;
  // A lone 0xFF byte is not valid UTF-8, so serialisation fails instead of producing text the
  // reader would refuse.
  manifest.ignored_files = {"\xFF"};
  auto text = mod_manifest_file_text(manifest);
  ASSERT_FALSE(text);
  EXPECT_THAT(text.error(), StartsWith("Failed to serialise mods manifest.\n"));
}

TEST(ModRecordReplies, CarryEveryFieldWithTheirKeysSorted) {
  using nlohmann::json;
  // dump sorts keys alphabetically, since nlohmann::json objects are ordered maps, so replies
  // differ in key order from the file text.
  EXPECT_EQ(json(ExtractedFile{"a.k7z", "k7z", 0}).dump(),
            R"({"file_type":"k7z","filename":"a.k7z","size":0})");
  EXPECT_EQ(json(std::vector<UnknownModFile>{{"b", "", 3}}).dump(),
            R"([{"filename":"b","hash":"","size":3}])");
  EXPECT_EQ(json(ModManifest{}).dump(), R"({"ignoredFiles":[],"mods":[],"version":1})");
  // Built from three values, an InstalledModFile defaults enabled to true, size to 0 and modified
  // to false.
  EXPECT_EQ(json(InstalledModFile{"f", "h", "xml"}).dump(),
            R"({"enabled":true,"filename":"f","hash":"h","modified":false,"size":0,"type":"xml"})");
}

TEST(SaveManifestFile, ReplacesTheFileAndLeavesNothingElse) {
  TempFolder folder;
  // The previous file is valid but far longer than the new text, so any tail left over from it
  // would break the byte comparison.
  write_file(mod_manifest_path(folder.path()),
             R"({"version":1,"mods":[],"ignoredFiles":[")" + std::string(20000, 'x') + R"("]})");
  // The sibling folder shows that only it and mods.json remain: no temporary or backup file is
  // left beside them.
  std::filesystem::create_directory(folder / "some-mod");

  ASSERT_TRUE(save_manifest_file(system_file_ops(), folder.path(), sample_manifest()));
  EXPECT_EQ(read_file(folder / "mods.json"), kSampleText);
  EXPECT_THAT(entries_of(folder.path()), ElementsAre("mods.json", "some-mod"));
  // Reading back through the loader proves the written text round-trips to an equal manifest.
  EXPECT_EQ(load_manifest_or_default(folder.path()), sample_manifest());
}

// The front end sends its whole list, which may lack what an unreadable file held: that file is kept.
TEST(SaveManifestFile, KeepsAnUnreadableListAsideBeforeReplacingIt) {
  // The unreadable texts are a bare run of x's, JSON with a trailing comma, and an empty file.
  const std::string unreadable[] = {std::string(20000, 'x'), R"({"version":1,"mods":[],})", ""};
  for (const auto& text : unreadable) {
    TempFolder folder;
    write_file(mod_manifest_path(folder.path()), text);
    testing::LogCapture log;
    ASSERT_TRUE(save_manifest_file(system_file_ops(), folder.path(), sample_manifest()));

    EXPECT_EQ(read_file(folder / "mods.json"), kSampleText);
    const auto entries = entries_of(folder.path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "mods.json");
    // The kept copy's suffix after this prefix is not pinned. The copy must hold the old bytes
    // unchanged, and its full path must appear in the log.
    EXPECT_THAT(entries[1], StartsWith("mods.json.unreadable-"));
    EXPECT_EQ(read_file(folder / entries[1]), text);
    EXPECT_THAT(log.text(), HasSubstr((folder / entries[1]).string()));
  }
}

TEST(SaveManifestFile, AFailedWriteKeepsThePreviousFile) {
  TempFolder folder;
  const std::string previous = R"({"version":1,"mods":[]})";
  write_file(mod_manifest_path(folder.path()), previous);
  ModManifest large;
  // A thousand names of 100 characters make text well over 100000 bytes, far past the 4096-byte
  // limit set below.
  large.ignored_files.assign(1000, std::string(100, 'x'));

  // A file-size limit makes the write fail part way, even for root.
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit original = limit;
  limit.rlim_cur = 4096;
  // Ignoring SIGXFSZ turns a write past RLIMIT_FSIZE into an error instead of killing the process.
  // The limit and the handler are both restored before any result is asserted, so a failing check
  // cannot leave them in force.
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  auto saved = save_manifest_file(system_file_ops(), folder.path(), large);
  ::setrlimit(RLIMIT_FSIZE, &original);
  std::signal(SIGXFSZ, previous_handler);

  ASSERT_FALSE(saved);
  EXPECT_THAT(saved.error(), StartsWith("Failed to write mods manifest.\n"));
  // The old text survives and nothing else is listed, so a partial write never lands in mods.json
  // and no file it started is left behind.
  EXPECT_EQ(read_file(folder / "mods.json"), previous);
  EXPECT_THAT(entries_of(folder.path()), ElementsAre("mods.json"));
}

TEST(SaveManifestFile, FailsInAMissingFolder) {
  TempFolder folder;
  // The folder is not created on save: a path under a folder that was never made fails with error
  // 2.
  auto saved = save_manifest_file(system_file_ops(), folder / "gone", ModManifest{});
  ASSERT_FALSE(saved);
  EXPECT_THAT(saved.error(),
              StartsWith("Failed to write mods manifest.\nNo such file or directory (os error 2)"));
}

TEST(LoadManifestOrDefault, GivesTheDefaultForAMissingOrUnreadableFile) {
  const std::string mod = R"({"id":"m","name":"N","author":"A","installedVersion":"1","enabled":true,)"
                          R"("loadOrder":1,"files":[],"isCustom":false,"installedAt":"t")";
  // Each text breaks one rule: a leading byte-order mark, a trailing comma, content after the
  // object, a missing mods key, a null isMap, a lone 0xC3 byte that is not valid UTF-8, a
  // truncated document, and an empty file.
  const std::string unreadable[] = {
      "\xEF\xBB\xBF{\"version\":1,\"mods\":[]}",
      R"({"version":1,"mods":[],})",
      R"({"version":1,"mods":[]} {})",
      R"({"version":2})",
      R"({"version":2,"mods":[)" + mod + R"(,"isMap":null}]})",
      R"({"version":2,"mods":[],"ignoredFiles":[")"
      "\xC3"
      R"("]})",
      R"({"version":2,"mods":[)",
      "",
  };
  for (const auto& text : unreadable) {
    TempFolder folder;
    write_file(folder / "mods.json", text);
    // The text is printed on failure, so the failing case shows in the output.
    EXPECT_EQ(load_manifest_or_default(folder.path()), ModManifest{}) << text;
  }

  TempFolder folder;
  // A missing file and a folder named mods.json both give the default rather than an error.
  EXPECT_EQ(load_manifest_or_default(folder.path()), ModManifest{});
  std::filesystem::create_directory(folder / "mods.json");
  EXPECT_EQ(load_manifest_or_default(folder.path()), ModManifest{});

  TempFolder readable;
  // This mod leaves isMap out and still reads with it false, while a null isMap above makes the
  // whole file unreadable.
  write_file(readable / "mods.json", R"({"version":2,"mods":[)" + mod + "}]}");
  auto loaded = load_manifest_or_default(readable.path());
  EXPECT_EQ(loaded.version, 2u);
  ASSERT_EQ(loaded.mods.size(), 1u);
  EXPECT_FALSE(loaded.mods[0].is_map);
}

TEST(ModManifestCommands, SaveThenLoadThroughTheEditionsModsFolder) {
  TempFolder base;
  State state;
  testing::set_launcher_folders(state, base.path());
  // set_launcher_folders points the state at the temporary base, and the profile name picks a
  // subfolder under launcher_dir/mods.
  const auto mods_folder = state.read()->launcher_dir / "mods" / "latest";

  auto fresh = load_mod_manifest(state, system_file_ops(), "latest");
  ASSERT_TRUE(fresh) << fresh.error();
  EXPECT_EQ(*fresh, ModManifest{});
  // Loading a profile that has no manifest yet returns the default and creates that profile's mods
  // folder.
  EXPECT_TRUE(std::filesystem::is_directory(mods_folder));

  ASSERT_TRUE(save_mod_manifest(state, system_file_ops(), "latest", sample_manifest()));
  EXPECT_EQ(read_file(mods_folder / "mods.json"), kSampleText);
  auto loaded = load_mod_manifest(state, system_file_ops(), "latest");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(*loaded, sample_manifest());
  // Profiles are kept apart: beta still reads as the default after latest was saved.
  EXPECT_EQ(*load_mod_manifest(state, system_file_ops(), "beta"), ModManifest{});
}

TEST(ModManifestCommands, RefuseBeforeTheFoldersAreKnownAndForAnUnsafeProfile) {
  TempFolder working;
  const auto previous = std::filesystem::current_path();
  // Without set_launcher_folders the state knows no folders. Switching to an empty working folder
  // shows that neither command falls back to relative paths there.
  std::filesystem::current_path(working.path());
  State state;
  auto loaded = load_mod_manifest(state, system_file_ops(), "latest");
  auto saved = save_mod_manifest(state, system_file_ops(), "latest", ModManifest{});
  std::filesystem::current_path(previous);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(std::filesystem::is_empty(working.path()));

  TempFolder base;
  testing::set_launcher_folders(state, base.path());
  // A profile of .. would climb from mods up into the launcher folder; it is refused, and no
  // mods.json appears there.
  EXPECT_FALSE(save_mod_manifest(state, system_file_ops(), "..", ModManifest{}));
  EXPECT_FALSE(std::filesystem::exists(base / "Korvash" / "Launcher" / "mods.json"));
}

TEST(ModManifestCommands, SaveReadsItsManifestArgumentBeforeTouchingAnything) {
  TempFolder base;
  auto state = std::make_shared<State>();
  testing::set_launcher_folders(*state, base.path());
  // Builds the command row as the dispatcher would, binding state, file ops, a profile string and
  // a ModManifest read from the manifest key.
  const auto row = command("save_mod_manifest", Runs::in_place, save_mod_manifest, arg::state, arg::file_ops,
                           arg::string("profile"), arg::Key<ModManifest>{"manifest"});
  const ServicesPtr services = std::make_shared<Services>();
  const AppHandlePtr no_app;
  auto run = [&](const char* arguments) {
    const auto parsed = nlohmann::json::parse(arguments);
    return row.run(CommandInput{"save_mod_manifest", parsed, state, services, no_app});
  };

  // A mod lacking name fails argument reading with the dispatcher's message. No mods folder exists
  // afterwards, so the argument is read before any folder is made.
  auto refused = run(R"({"profile":"latest","manifest":{"version":1,"mods":[{"id":"m"}]}})");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "invalid args `manifest` for command `save_mod_manifest`: missing field `name`");
  EXPECT_FALSE(std::filesystem::exists(state->read()->launcher_dir / "mods"));

  // The manifest may come in array form, [version, mods]. The reply is JSON null, and the file
  // holds the default text with version 1.
  auto saved = run(R"({"profile":"latest","manifest":[1,[]]})");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, nullptr);
  EXPECT_EQ(read_file(state->read()->launcher_dir / "mods" / "latest" / "mods.json"),
            "{\n  \"version\": 1,\n  \"mods\": [],\n  \"ignoredFiles\": []\n}");
}

}  // namespace
}  // namespace korvash
