/*
 * Tests that game files replaced by deployed copies are kept under ".korvash-originals" and come
 * back byte for byte when the copy is withdrawn. The withdrawal may be a disable, an uninstall or
 * a single-file disable, and maps are covered as well as mods. Only what stood there before any
 * launcher copy is kept, so redeploying a mod, or deploying another mod over it, never turns a
 * copy into an original.
 */
#include "mods/kept_originals.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "mod_test_folders.hpp"
#include "mods/deploy_mod.hpp"
#include "mods/maps.hpp"
#include "mods/uninstall_mod.hpp"
#include "mods/withdraw_mod.hpp"

namespace korvash {
namespace {

using testing::ModFolderTest;
using testing::read_file;
using Files = std::map<std::string, std::string>;

// Bytes that a text round trip would not keep.
const std::string kGameSettings = std::string("game's own\r\n\0\xff settings", 23);

class KeptOriginalsTest : public ModFolderTest {};

TEST_F(KeptOriginalsTest, AGameFileACopyReplacedComesBackByteForByteWhenTheCopyIsWithdrawn) {
  const Files untouched = {{"cool-2.k7z", "an archive of the game"}, {"settings.xml", kGameSettings}};
  struct Case {
    const char* name;
    std::function<Result<std::vector<std::string>>()> enable;
    std::function<Result<>()> withdraw;
    Files after;
  };
  // "cool-2.k7z" is a game archive under the name the mod's archive takes at order 2, so the
  // whole-mod cases replace it too.
  const Case cases[] = {
      {"WholeMod", [&] { return enable_mod(state, *file_ops, "latest", "cool", 2, std::nullopt); },
       [&] { return disable_mod(state, *file_ops, "latest", "cool"); }, untouched},
      {"Uninstalled", [&] { return enable_mod(state, *file_ops, "latest", "cool", 2, std::nullopt); },
       [&] { return uninstall_mod(state, *file_ops, "latest", "cool"); }, untouched},
      {"OneFile", [&] { return enable_mod_file(state, *file_ops, "latest", "cool", "settings.xml", 2); },
       [&] { return disable_mod_file(state, *file_ops, "latest", "cool", "settings.xml"); }, untouched},
      {"WholeModThenOneFile",
       [&] { return enable_mod(state, *file_ops, "latest", "cool", 2, std::nullopt); },
       [&] { return disable_mod_file(state, *file_ops, "latest", "cool", "settings.xml"); },
       {{"cool-2.k7z", "the mod's archive"},
        {".korvash-originals/", ""},
        {".korvash-originals/cool-2.k7z", "an archive of the game"},
        {"settings.xml", kGameSettings}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the game folder also clears the kept originals left by the previous case.
    std::filesystem::remove_all(game);
    place("settings.xml", kGameSettings);
    place("cool-2.k7z", "an archive of the game");
    stage("cool", "settings.xml", "the mod's settings");
    stage("cool", "cool.k7z", "the mod's archive");

    auto enabled = c.enable();
    ASSERT_TRUE(enabled) << enabled.error();
    EXPECT_EQ(read_file(game / "settings.xml"), "the mod's settings");
    ASSERT_TRUE(c.withdraw());
    EXPECT_EQ(game_files(), c.after);
  }
}

// Deploying again over the mod's own copy, or another mod's copy over it, must not take the copy for
// the game's file: withdrawing brings back what was there before any mod.
TEST_F(KeptOriginalsTest, OnlyWhatWasThereBeforeTheCopiesIsKept) {
  stage("cool", "settings.xml", "cool's");
  stage("other", "settings.xml", "other's");
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt));
  // The second enable meets the mod's own copy, which must not be kept as an original.
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt));
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
  EXPECT_EQ(game_files(), Files{}) << "nothing was there before the mod";

  place("settings.xml", kGameSettings);
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt));
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt));
  // This mod overwrites the same file at order 2. Disabling it restores the game's bytes, not
  // cool's copy, and leaves no kept-originals folder.
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "other", 2, std::nullopt));
  EXPECT_EQ(read_file(game / "settings.xml"), "other's");
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "other"));
  EXPECT_EQ(game_files(), (Files{{"settings.xml", kGameSettings}}));
}

TEST_F(KeptOriginalsTest, AMapThatReplacedOneOfTheGamesMapsGivesItBack) {
  place("maps/arena.map", kGameSettings);
  stage("arena", "arena.map", "the mod's arena");
  ASSERT_TRUE(enable_map(state, *file_ops, "latest", "arena"));
  EXPECT_EQ(read_file(game / "maps/arena.map"), "the mod's arena");
  ASSERT_TRUE(disable_map(state, *file_ops, "latest", "arena"));
  // The listing includes the "maps/" folder entry.
  EXPECT_EQ(game_files(), (Files{{"maps/", ""}, {"maps/arena.map", kGameSettings}}));
}

}  // namespace
}  // namespace korvash
