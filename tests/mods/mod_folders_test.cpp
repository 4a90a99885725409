/*
 * Tests the folder commands. Every command that takes a mod id, file name or profile id refuses,
 * before touching the disk, a value that is not one plain name. Commands run before the launcher's
 * folders are set refuse with one message. The mods, game and mod folders resolve under the
 * launcher base or a stored location. The call tables wrap each command as a NamedCall, so one
 * loop feeds every refused value to each, and ModIdCheckTest compares a snapshot of the whole base
 * folder before and after.
 */
#include "mods/mod_folders.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "mod_test_folders.hpp"
#include "mods/deploy_mod.hpp"
#include "mods/mod_folder_commands.hpp"
#include "mods/reorder_mod.hpp"
#include "mods/withdraw_mod.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::snapshot;
using testing::TempFolder;

// A command's error, or nothing when it succeeded.
template <class T>
std::optional<std::string> error_of(const Result<T>& result) {
  // An empty optional means success, so callers can test it as a boolean and stream the text.
  if (result) return std::nullopt;
  return result.error();
}

using Call = std::function<std::optional<std::string>(const State&, const std::string& value)>;

// A command's name for failure messages, with a call that takes the value under test.
struct NamedCall {
  const char* name;
  Call call;
};

// Every command that joins a mod id, with the value in the mod id's place.
std::vector<NamedCall> mod_id_calls() {
  // Each lambda puts the value in the mod id's place and fixes the other arguments, so only that
  // value can cause a refusal.
  return {
      {"get_mod_folder_path",
       [](auto& s, auto& v) { return error_of(get_mod_folder_path(s, system_file_ops(), "latest", v)); }},
      {"reveal_mod_folder",
       [](auto& s, auto& v) { return error_of(reveal_mod_folder(s, system_file_ops(), "latest", v)); }},
      {"delete_mod_files",
       [](auto& s, auto& v) { return error_of(delete_mod_files(s, system_file_ops(), "latest", v)); }},
      {"enable_mod",
       [](auto& s, auto& v) {
         return error_of(enable_mod(s, system_file_ops(), "latest", v, 1, std::nullopt));
       }},
      {"enable_mod_file",
       [](auto& s, auto& v) {
         return error_of(enable_mod_file(s, system_file_ops(), "latest", v, "a.k7z", 1));
       }},
      {"disable_mod",
       [](auto& s, auto& v) { return error_of(disable_mod(s, system_file_ops(), "latest", v)); }},
      {"disable_mod_file",
       [](auto& s, auto& v) {
         return error_of(disable_mod_file(s, system_file_ops(), "latest", v, "a.k7z"));
       }},
      {"reorder_mod",
       [](auto& s, auto& v) { return error_of(reorder_mod(s, system_file_ops(), "latest", v, 1, 2)); }},
      {"restore_mod_filenames",
       [](auto& s, auto& v) {
         return error_of(restore_mod_filenames(s, system_file_ops(), "latest", v, 1));
       }},
  };
}

// Every command that takes a file name, and those that take only a profile id.
std::vector<NamedCall> file_name_calls() {
  return {
      {"enable_mod",
       [](auto& s, auto& v) {
         // The value goes into the second place of the pair given for "a.k7z".
         return error_of(enable_mod(s, system_file_ops(), "latest", "cool", 1, {{"a.k7z", v}}));
       }},
      {"enable_mod_file",
       [](auto& s, auto& v) {
         return error_of(enable_mod_file(s, system_file_ops(), "latest", "cool", v, 1));
       }},
      {"disable_mod_file",
       [](auto& s, auto& v) {
         return error_of(disable_mod_file(s, system_file_ops(), "latest", "cool", v));
       }},
  };
}
std::vector<NamedCall> profile_calls() {
  // Here the value takes the profile id's place.
  return {
      {"get_mods_dir", [](auto& s, auto& v) { return error_of(get_mods_dir(s, system_file_ops(), v)); }},
      {"delete_mod_files",
       [](auto& s, auto& v) { return error_of(delete_mod_files(s, system_file_ops(), v, "cool")); }},
      {"enable_mod",
       [](auto& s, auto& v) {
         return error_of(enable_mod(s, system_file_ops(), v, "cool", 1, std::nullopt));
       }},
  };
}

// Names that would reach another folder, or that no file system should be handed.
const std::vector<std::string> kRefused = {
    "",
    ".",
    "..",
    "../latest",
    "a/b",
    "a\\b",
    "C:",
    "cool:x",
    std::string("a\0b", 3),
    "tab\there",
    "line\n",
    "del\x7f",
    "next\xc2\x85line",
};

class ModIdCheckTest : public testing::ModFolderTest {
 protected:
  // A staged file, a manifest, a deployed file and a game file, so a command that got past the
  // check would have something to change.
  ModIdCheckTest() {
    stage("cool", "a.k7z", "staged");
    testing::write_file(mods / "mods.json", "{}");
    place("a-1.k7z", "deployed");
    place("keep.xml", "game's own");
  }

  void expect_all_refused(const std::vector<NamedCall>& calls, const char* kind) {
    // Taken once before every call, so a write by any command shows up in the final comparison.
    const auto before = snapshot(base.path());
    for (const auto& [name, call] : calls) {
      for (const auto& value : kRefused) {
        auto error = call(state, value);
        // PrintToString shows control and NUL bytes escaped, so the failing value can be read.
        ASSERT_TRUE(error) << name << " accepted " << ::testing::PrintToString(value);
        // The refusal text starts with "Invalid " and the kind of value, as in "Invalid mod id".
        EXPECT_TRUE(error->starts_with(std::string("Invalid ") + kind)) << *error;
      }
    }
    EXPECT_EQ(snapshot(base.path()), before);
  }
};

TEST_F(ModIdCheckTest, EveryRefusedFormLeavesTheFoldersAsTheyWere) {
  expect_all_refused(mod_id_calls(), "mod id");
  expect_all_refused(file_name_calls(), "file name");
  expect_all_refused(profile_calls(), "profile id");
}

TEST_F(ModIdCheckTest, TheRefusalNamesTheValue) {
  EXPECT_EQ(get_mod_folder_path(state, *file_ops, "latest", "..").error(),
            R"(Invalid mod id "..": it must be a single file or folder name.)");
  EXPECT_EQ(disable_mod_file(state, *file_ops, "latest", "cool", std::string("a\0b", 3)).error(),
            R"(Invalid file name "a\u0000b": it must be a single file or folder name.)");
  EXPECT_EQ(get_mods_dir(state, *file_ops, "").error(),
            R"(Invalid profile id "": it must be a single file or folder name.)");
}

TEST_F(ModIdCheckTest, PlainNamesWithDotsSpacesAndOtherScriptsPass) {
  // Dots alone beyond "." and "..", a leading dot, spaces and non-ASCII letters all count as one
  // plain name.
  for (const std::string id : {"...", ".hidden", "my mod v1.2", "мод-é", "a..b"}) {
    EXPECT_TRUE(get_mod_folder_path(state, *file_ops, "latest", id)) << id;
  }
}

TEST_F(ModIdCheckTest, AModIdNamingTheManifestCannotDeleteIt) {
  // "mods.json" passes the name check, but it is a file, so deleting it as a mod folder fails and
  // the manifest keeps its content.
  EXPECT_EQ(delete_mod_files(state, *file_ops, "latest", "mods.json").error(),
            "Failed to delete mod files.\nNot a directory (os error 20)");
  EXPECT_EQ(read_file(mods / "mods.json"), "{}");
}

TEST(ModCommandsBeforeInit, RefuseInsteadOfUsingTheWorkingFolder) {
  TempFolder working;
  const auto previous = fs::current_path();
  // The working folder is an empty temporary one, so a command that fell back to relative paths
  // would leave files in it.
  fs::current_path(working.path());
  // No launcher folders are set in this state.
  const State state;
  std::vector<std::optional<std::string>> errors;
  for (const auto& [name, call] : mod_id_calls()) errors.push_back(call(state, "cool"));
  errors.push_back(error_of(get_mods_dir(state, system_file_ops(), "latest")));
  errors.push_back(error_of(get_game_folder_path(state, "latest")));
  errors.push_back(error_of(reveal_mod_folder(state, system_file_ops(), "latest", std::nullopt)));
  // Restored before any assertion, since a failed ASSERT would return and leave the working folder
  // changed.
  fs::current_path(previous);

  for (const auto& error : errors) {
    ASSERT_TRUE(error);
    EXPECT_EQ(
        *error,
        "The launcher has not finished starting: its folders are not known yet. Try again in a moment.");
  }
  EXPECT_TRUE(fs::is_empty(working.path()));
}

class ModFoldersTest : public ::testing::Test {
 protected:
  // Gives the launcher folders under the temporary base.
  ModFoldersTest() { testing::set_launcher_folders(state, base.path()); }

  void store_location(const std::string& profile, const std::string& folder) {
    state.write()->settings.profile_locations[profile] = folder;
  }

  TempFolder base;
  State state;
};

TEST_F(ModFoldersTest, ModsFolderIsMadeInTheLauncherFolderOnEveryCall) {
  // Removed between the two calls, so the second call must create it again.
  const auto expected = base / "Korvash" / "Launcher" / "mods" / "latest";
  EXPECT_EQ(*get_mods_dir(state, system_file_ops(), "latest"), expected.string());
  EXPECT_TRUE(fs::is_directory(expected));
  fs::remove_all(expected);
  EXPECT_EQ(*get_mods_dir(state, system_file_ops(), "latest"), expected.string());
  EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(ModFoldersTest, ModsFolderErrorWhenItCannotBeMade) {
  // A file where the mods folder goes makes the creation fail with the system's text.
  testing::write_file(base / "Korvash" / "Launcher" / "mods", "a file in the folder's place");
  EXPECT_EQ(get_mods_dir(state, system_file_ops(), "latest").error(),
            "Failed to create mods directory.\nNot a directory (os error 20)");
}

TEST_F(ModFoldersTest, GameFolderFollowsTheStoredLocationElseTheEditionsDefault) {
  struct Case {
    std::string profile;
    std::optional<std::string> stored;
    fs::path expected;
  };
  // No stored location, or an empty one, falls back to the edition's default folder under base,
  // and "nightly" shares the "latest" default. A stored location gets "game" appended.
  const std::vector<Case> cases = {
      {"beta", std::nullopt, base / "Korvash CE - Beta" / "game"},
      {"beta", "/games/K", "/games/K/game"},
      {"beta", "", base / "Korvash CE - Beta" / "game"},
      {"latest", std::nullopt, base / "Korvash CE" / "game"},
      {"legacy", std::nullopt, base / "Korvash Legacy" / "game"},
      {"nightly", std::nullopt, base / "Korvash CE" / "game"},
      {"nightly", "/games/N", "/games/N/game"},
  };
  for (const auto& [profile, stored, expected] : cases) {
    state.write()->settings.profile_locations.clear();
    if (stored) store_location(profile, *stored);
    EXPECT_EQ(*get_game_folder_path(state, profile), expected.string()) << profile;
  }
  // Resolving a path does not create the game folder.
  EXPECT_FALSE(fs::exists(base / "Korvash CE"));
}

TEST_F(ModFoldersTest, ModFolderPathOfAModNeverDownloadedIsNotMade) {
  const auto expected = base / "Korvash" / "Launcher" / "mods" / "latest" / "cool";
  // The profile's mods folder is created, but the mod's own folder is only named.
  EXPECT_EQ(*get_mod_folder_path(state, system_file_ops(), "latest", "cool"), expected.string());
  EXPECT_FALSE(fs::exists(expected));
  EXPECT_TRUE(fs::is_directory(expected.parent_path()));
}

TEST_F(ModFoldersTest, DeletingRemovesTheStagingFolderWithItsContentAndNothingElse) {
  const auto mods = base / "Korvash" / "Launcher" / "mods" / "latest";
  testing::write_file(mods / "cool" / "sub" / "a.k7z", "a");
  testing::write_file(mods / "other" / "b.k7z", "b");
  ASSERT_TRUE(delete_mod_files(state, system_file_ops(), "latest", "cool"));
  EXPECT_FALSE(fs::exists(mods / "cool"));
  EXPECT_EQ(read_file(mods / "other" / "b.k7z"), "b");

  // A mod never staged deletes without error, and a profile whose mods folder was missing gets it
  // created.
  EXPECT_TRUE(delete_mod_files(state, system_file_ops(), "latest", "never-staged"));
  EXPECT_TRUE(delete_mod_files(state, system_file_ops(), "beta", "cool"));
  EXPECT_TRUE(fs::is_directory(base / "Korvash" / "Launcher" / "mods" / "beta"));
}

TEST_F(ModFoldersTest, RevealingAMissingStagingFolderSaysSo) {
  EXPECT_EQ(reveal_mod_folder(state, system_file_ops(), "latest", "cool").error(),
            "The mod folder does not exist on disk.");
}

}  // namespace
}  // namespace korvash
