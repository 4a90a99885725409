/*
 * Tests copying a staged mod's files into the game folder with enable_mod and enable_mod_file,
 * using ModFolderTest's staging folder ("mods"), game folder and its stage, place and game_files
 * helpers. Archives are renamed with the load order, xml files keep their names, and a whole-mod
 * deploy skips other files such as readme.txt, which enable_mod_file still copies. Game files that
 * copies replace are kept under ".korvash-originals". The failure tests inject file-operation
 * errors and require the game folder to come back unchanged.
 */
#include "mods/deploy_mod.hpp"

#include <gtest/gtest.h>

#include "core/command.hpp"
#include "mod_test_folders.hpp"
#include "mods/folder_listing.hpp"

namespace korvash {
namespace {

using nlohmann::json;
using testing::FailingFileOps;
using testing::ModFolderTest;
using Files = std::map<std::string, std::string>;

class DeployModTest : public ModFolderTest {
 protected:
  // Through a command row like the table's, so that an absent and a null filter are read as the page
  // sends them.
  CommandOutcome call_enable_mod(const json& arguments) {
    // Builds a one-off command row with the same argument readers as the command table: state,
    // file ops, two strings, a u32 load order and a filter that is either a string list or null.
    auto row =
        command("enable_mod", Runs::in_place, enable_mod, arg::state, arg::file_ops, arg::string("profile"),
                arg::string("modId"), arg::u32("loadOrder"), arg::strings_or_null("filenames"));
    const ServicesPtr services = std::make_shared<Services>();
    const AppHandlePtr no_app;
    // No app handle is given to the row.
    return row.run(CommandInput{"enable_mod", arguments, shared_state, services, no_app});
  }
};

TEST_F(DeployModTest, TheFilterAdmitsNamesInAnyLetterCase) {
  stage("cool", "cool.k7z", "C");
  stage("cool", "Other.K7Z", "O");
  stage("cool", "settings.xml", "S");
  stage("cool", "readme.txt", "R");
  // A non-ASCII name checks that the filter's case folding reaches letters beyond ASCII:
  // "äRGER.xml" must match "Ärger.XML".
  stage("cool", "Ärger.XML", "Ä");
  // At load order 2 "cool.k7z" becomes "cool-2.k7z" (stem, dash, order). readme.txt never appears,
  // because a whole-mod deploy leaves it out even when a filter names it.
  const Files everything = {
      {"cool-2.k7z", "C"}, {"Other-2.K7Z", "O"}, {"settings.xml", "S"}, {"Ärger.XML", "Ä"}};
  struct Case {
    const char* filter;  // the "filenames" member, or empty for none
    Files deployed;
  };
  // An absent member and null both mean no filter, and an empty list deploys nothing. Filter names
  // that are missing or not deployable are skipped without an error.
  const std::vector<Case> cases = {
      {"", everything},
      {R"("filenames":null)", everything},
      {R"("filenames":[])", {}},
      {R"("filenames":["COOL.K7Z"])", {{"cool-2.k7z", "C"}}},
      {R"("filenames":["äRGER.xml"])", {{"Ärger.XML", "Ä"}}},
      {R"("filenames":["SETTINGS.xml","other.k7z","missing.k7z","readme.txt"])",
       {{"Other-2.K7Z", "O"}, {"settings.xml", "S"}}},
  };
  for (const auto& [filter, deployed] : cases) {
    // The game folder is cleared each round so that each case sees only its own copies, while the
    // staging folder stays.
    std::filesystem::remove_all(game);
    std::string arguments = R"({"profile":"latest","modId":"cool","loadOrder":2)";
    if (*filter != '\0') arguments += std::string(",") + filter;
    auto reply = call_enable_mod(json::parse(arguments + "}"));
    ASSERT_TRUE(reply) << reply.error();
    // The reply lists replaced xml files, and it is empty here because each round starts with an
    // empty game folder.
    EXPECT_EQ(*reply, json::array()) << filter;
    EXPECT_EQ(game_files(), deployed) << filter;
  }
}

TEST_F(DeployModTest, ReplacedXmlFilesAreReportedAndArchivesGetTheirOrderedNames) {
  stage("hd", "resourcesHD.k7z", "new archive");
  stage("hd", "settings.xml", "new settings");
  place("settings.xml", "old settings");
  // For a name starting with "resources", the load order goes straight after that prefix and the
  // rest follows a dash: "resourcesHD.k7z" at order 3 is "resources3-HD.k7z".
  place("resources3-HD.k7z", "earlier copy");

  auto reply = enable_mod(state, *file_ops, "latest", "hd", 3, std::nullopt);
  ASSERT_TRUE(reply) << reply.error();
  // Only the replaced xml file is reported, even though the archive copy also replaced a file.
  EXPECT_EQ(*reply, std::vector<std::string>{"settings.xml"});
  // What the copies replaced is kept, to come back when the mod is withdrawn.
  EXPECT_EQ(game_files(), (Files{{".korvash-originals/", ""},
                                 {".korvash-originals/resources3-HD.k7z", "earlier copy"},
                                 {".korvash-originals/settings.xml", "old settings"},
                                 {"resources3-HD.k7z", "new archive"},
                                 {"settings.xml", "new settings"}}));
}

TEST_F(DeployModTest, OneFileOfAnyKindIsDeployedByEnableModFileOnly) {
  stage("cool", "readme.txt", "read me");
  stage("cool", "cool.k7z", "archive");
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt));
  EXPECT_EQ(game_files(), (Files{{"cool-1.k7z", "archive"}}));

  // The first call replaces nothing, so it reports nothing. The second finds the first copy in
  // place and reports readme.txt. An archive copy under a new order is added beside the order-1
  // copy rather than moving it.
  EXPECT_EQ(*enable_mod_file(state, *file_ops, "latest", "cool", "readme.txt", 1),
            std::vector<std::string>{});
  EXPECT_EQ(*enable_mod_file(state, *file_ops, "latest", "cool", "readme.txt", 1),
            std::vector<std::string>{"readme.txt"});
  EXPECT_EQ(*enable_mod_file(state, *file_ops, "latest", "cool", "cool.k7z", 7), std::vector<std::string>{});
  EXPECT_EQ(game_files(),
            (Files{{"cool-1.k7z", "archive"}, {"cool-7.k7z", "archive"}, {"readme.txt", "read me"}}));
  EXPECT_EQ(enable_mod_file(state, *file_ops, "latest", "cool", "Missing.K7Z", 1).error(),
            "File not found in staging: Missing.K7Z");
}

TEST_F(DeployModTest, MissingGameFolderIsMadeAndFolderErrorsHaveTheirTexts) {
  stage("cool", "cool.k7z", "archive");
  // Removing the game folder's parent shows that the whole missing path is created.
  std::filesystem::remove_all(game.parent_path());
  EXPECT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt));
  EXPECT_EQ(game_files(), (Files{{"cool-1.k7z", "archive"}}));

  EXPECT_EQ(enable_mod(state, *file_ops, "latest", "never", 1, std::nullopt).error(),
            "Mod directory not found: " + (mods / "never").string());
  // A file standing where the staging folder should be gives the listing error rather than "not
  // found".
  testing::write_file(mods / "flat", "a file where the staging folder should be");
  EXPECT_EQ(enable_mod(state, *file_ops, "latest", "flat", 1, std::nullopt).error(),
            "Failed to read mod directory: Not a directory (os error 20)");

  testing::write_file(base / "blocked", "a file where the install folder should be");
  // An install location that is a file makes creating the game folder fail, with the system text
  // on a second line.
  state.write()->settings.profile_locations["latest"] = (base / "blocked").string();
  EXPECT_EQ(enable_mod_file(state, *file_ops, "latest", "cool", "cool.k7z", 1).error(),
            "Failed to create game folder.\nNot a directory (os error 20)");
}

TEST_F(DeployModTest, ACopyFailureUndoesTheCopiesBeforeItAndMakesNoMore) {
  stage("cool", "a.k7z", "A");
  stage("cool", "b.xml", "B");
  stage("cool", "c.xml", "C");
  const auto listed = *list_file_names(mods / "cool");
  const auto before = game_files();

  // As the expectations show, the second copy call fails. Its error names the second name that
  // list_file_names gives, and no third copy is tried.
  FailingFileOps ops(2, FailingFileOps::Kind::copy);
  const auto scoped = use_file_ops(ops);
  auto reply = enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt);
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(),
            "Failed to copy mod file '" + listed[1] + "' to game folder.\nInput/output error (os error 5)");
  EXPECT_EQ(ops.calls(), 2);
  // The copy made before the failure is undone as well.
  EXPECT_EQ(game_files(), before);
}

TEST_F(DeployModTest, EveryFailureOfEnableModPutsTheGameFolderBackByteForByte) {
  stage("cool", "a.k7z", "new A");
  stage("cool", "ResourcesX.k7z", "upper");
  // Two staged names that differ only in letter case.
  stage("cool", "resourcesX.k7z", "lower");
  stage("cool", "b.xml", "new B");
  stage("cool", "c.xml", "new C");
  place("a-1.k7z", "old A");
  place("b.xml", "old B");
  place("unrelated.k7z", "other mod");

  // Keeping the two replaced files and dropping the backup are cleanup: a failure there loses nothing.
  const int failures = expect_every_failure_rolls_back(
      [&] { return enable_mod(state, *file_ops, "latest", "cool", 1, {}).has_value(); }, 5);
  EXPECT_GE(failures, 8);
  // The last run succeeds, so afterwards the new copies stand in place of the old files.
  EXPECT_EQ(testing::read_file(game / "b.xml"), "new B");
  EXPECT_EQ(testing::read_file(game / "a-1.k7z"), "new A");
}

TEST_F(DeployModTest, EveryFailureOfEnableModFileKeepsTheFileItWouldReplace) {
  stage("cool", "readme.txt", "new");
  place("readme.txt", "old");
  const int failures = expect_every_failure_rolls_back(
      [&] { return enable_mod_file(state, *file_ops, "latest", "cool", "readme.txt", 1).has_value(); });
  // At least four failing runs, each of which has to keep the readme.txt already in the game
  // folder.
  EXPECT_GE(failures, 4);
  EXPECT_EQ(testing::read_file(game / "readme.txt"), "new");
}

}  // namespace
}  // namespace korvash
