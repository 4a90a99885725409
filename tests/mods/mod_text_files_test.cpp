/*
 * Tests the commands that read and rewrite a staged mod's text file. Reading must return the
 * staged bytes unchanged. It must refuse content that is not UTF-8, folders, missing files, and
 * names that are not a single file or folder name. Writing replaces the staged file and returns a
 * digest of the new content. The game-folder copy is rewritten only when the mod is enabled with a
 * load order (or the file is a map's) and the copy still holds the staged bytes. FailingFileOps,
 * through the ModFolderTest fixture, checks that a failure on either file leaves everything below
 * the temporary folder as it was.
 */
#include "mods/mod_text_files.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "mod_test_folders.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOps;
using testing::ModFolderTest;
using testing::read_file;
using testing::snapshot;
using Files = std::map<std::string, std::string>;

constexpr const char* kNewText = "new settings";
// The digest the write must return for kNewText; every successful write of that text below is
// checked against it.
constexpr const char* kNewTextDigest = "0900f82c3798373d198e234a7cf9a7a45502287d46f50f2a107d8da7ca44020a";

class ModTextFilesTest : public ModFolderTest {
 protected:
  // The defaults, load order 3 and enabled, make a plain call the case where a matching deployed
  // copy is rewritten. The profile is always "latest" and the mod "cool", whose staging folder is
  // `staging`.
  Result<std::string> write(const std::string& filename, std::string content, std::uint32_t load_order = 3,
                            bool is_enabled = true) {
    return write_mod_file_content(state, *file_ops, "latest", "cool", filename, std::move(content),
                                  load_order, is_enabled);
  }

  const fs::path staging = mods / "cool";
};

TEST_F(ModTextFilesTest, ReadingRepliesTheStagedBytesUnchanged) {
  // Mixed line endings, an empty file, and multibyte characters with a tab must come back exactly,
  // with no conversion or trimming. Each pass restages the same file, so each read sees only that
  // pass's content.
  for (const std::string content : {"<a>\r\n  <b/>\n</a>", "", "Ärger ✓ 😀 \t"}) {
    stage("cool", "settings.xml", content);
    auto text = read_mod_file_content(state, *file_ops, "latest", "cool", "settings.xml");
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, content);
  }
}

TEST_F(ModTextFilesTest, ReadingRefusesWhatIsNoText) {
  // Binary bytes, an overlong encoding and an encoded surrogate are all refused with the same
  // not-UTF-8 message.
  stage("cool", "resources.k7z", "PK\x03\x04\xff\xfe");
  stage("cool", "overlong.xml", "\xc0\xaf");
  stage("cool", "surrogate.xml", "\xed\xa0\x80");
  // A folder with a text file's name is refused with the system's directory error, not the UTF-8
  // message.
  fs::create_directories(staging / "folder.xml");
  const std::string not_text = "\nThe file is not valid UTF-8 text.";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"resources.k7z", "Failed to read file: " + (staging / "resources.k7z").string() + not_text},
      {"overlong.xml", "Failed to read file: " + (staging / "overlong.xml").string() + not_text},
      {"surrogate.xml", "Failed to read file: " + (staging / "surrogate.xml").string() + not_text},
      {"folder.xml",
       "Failed to read file: " + (staging / "folder.xml").string() + "\nIs a directory (os error 21)"},
      {"missing.xml", "File not found: " + (staging / "missing.xml").string()},
      {"../mods.json", R"(Invalid file name "../mods.json": it must be a single file or folder name.)"},
  };
  // Each message names the full staged path, except the climbing name, whose message quotes the
  // name as it was given.
  for (const auto& [filename, error] : cases) {
    EXPECT_EQ(read_mod_file_content(state, *file_ops, "latest", "cool", filename).error(), error);
  }
}

TEST_F(ModTextFilesTest, TheDeployedCopyIsRewrittenOnlyWhenEnabledWithALoadOrder) {
  struct Case {
    const char* filename;
    const char* deployed;  // the game-folder file beside it, or none
    std::uint32_t load_order;
    bool is_enabled;
    bool rewritten;  // whether that file gets the new text
  };
  // Archives match only the copy named for the given order. For example, cool.k7z at order 3
  // matches cool-3.k7z but not cool-2.k7z or a bare cool.k7z, while resourcesHD.k7z at order 3
  // matches both resources3-HD.k7z and resourcesHD-3.k7z. Other files keep their name and match
  // only when enabled at a nonzero order.
  const Case cases[] = {
      {"settings.xml", "settings.xml", 3, true, true},
      {"settings.xml", "settings.xml", 3, false, false},
      {"settings.xml", "settings.xml", 0, true, false},
      {"settings.xml", nullptr, 3, true, false},
      {"cool.k7z", "cool-3.k7z", 3, true, true},
      {"cool.k7z", "cool-2.k7z", 3, true, false},
      {"cool.k7z", "cool.k7z", 3, true, false},
      {"resourcesHD.k7z", "resources3-HD.k7z", 3, true, true},
      {"resourcesHD.k7z", "resourcesHD-3.k7z", 3, true, true},
      // A map's files are outside the load order, in the maps folder.
      {"Arena.xml", "maps/Arena.xml", 0, true, true},
      {"Arena.xml", "maps/Arena.xml", 0, false, false},
      {"Arena.xml", "Arena.xml", 0, true, false},
  };
  for (const auto& c : cases) {
    // The game folder is rebuilt for each case so a copy left by an earlier case cannot match.
    fs::remove_all(game);
    fs::create_directories(game);
    stage("cool", c.filename, "old text");
    if (c.deployed != nullptr) place(c.deployed, "old text");
    // other.xml must come through every case unchanged, showing that only the matching copy is
    // touched.
    place("other.xml", "other");

    auto digest = write(c.filename, kNewText, c.load_order, c.is_enabled);
    ASSERT_TRUE(digest) << digest.error();
    EXPECT_EQ(*digest, kNewTextDigest);
    // The staged file gets the new text in every case, whether or not a copy exists or matches.
    EXPECT_EQ(read_file(staging / c.filename), kNewText);
    Files expected = {{"other.xml", "other"}};
    if (c.deployed != nullptr) expected[c.deployed] = c.rewritten ? kNewText : "old text";
    // snapshot lists a folder as its name with a trailing slash and empty content, so a maps
    // folder made by place must be expected too.
    if (fs::exists(game / "maps")) expected["maps/"] = "";
    EXPECT_EQ(game_files(), expected)
        << c.filename << " beside " << (c.deployed ? c.deployed : "nothing") << " at " << c.load_order;
  }
}

TEST_F(ModTextFilesTest, APlayersFileOfTheCopysNameIsNotRewritten) {
  // Each tuple would be rewritten by the cases above, but here the copy's bytes differ from the
  // staged "old text", so the copy must keep the player's content while the staged file still
  // changes.
  for (const auto& [filename, deployed, load_order] :
       {std::tuple{"settings.xml", "settings.xml", 3U}, std::tuple{"cool.k7z", "cool-3.k7z", 3U},
        std::tuple{"Arena.xml", "maps/Arena.xml", 0U}}) {
    fs::remove_all(game);
    stage("cool", filename, "old text");
    place(deployed, "the player's own");
    ASSERT_TRUE(write(filename, kNewText, load_order));
    EXPECT_EQ(read_file(staging / filename), kNewText);
    EXPECT_EQ(read_file(game / deployed), "the player's own") << deployed;
  }
}

TEST_F(ModTextFilesTest, EmptyContentLeavesAnEmptyFileAndAMissingOneIsNotMade) {
  stage("cool", "settings.xml", "old text");
  // Empty content succeeds and leaves a zero-byte staged file rather than removing it.
  EXPECT_EQ(*write("settings.xml", ""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(read_file(staging / "settings.xml"), "");

  // A deployed file with no staged counterpart: the write must fail and change nothing anywhere
  // below the temporary folder.
  place("missing.xml", "deployed");
  const auto before = snapshot(base.path());
  EXPECT_EQ(write("missing.xml", kNewText).error(), "File not found: " + (staging / "missing.xml").string());
  EXPECT_EQ(snapshot(base.path()), before);
}

TEST_F(ModTextFilesTest, AFailureOfEitherFileLeavesBothAsTheyWere) {
  stage("cool", "settings.xml", "old text");
  place("settings.xml", "old text");
  const auto before = snapshot(base.path());
  // A failure at the first write or rename gives this message about the game-folder copy, and one
  // at the second gives `unwritten` about the staged file. So the copy is handled before the
  // staged file, and each case must still end with both files as they were.
  const std::string locked =
      "Cannot write to 'settings.xml': the file is locked by another process.\nClose the game and try "
      "again.\n"
      "Input/output error (os error 5)";
  const std::string unwritten =
      "Failed to write file: " + (staging / "settings.xml").string() + "\nInput/output error (os error 5)";
  struct Case {
    FailingFileOps::Kind kind;
    int fail_at;
    std::string error;
  };
  const Case cases[] = {
      {FailingFileOps::Kind::write, 1, locked},
      {FailingFileOps::Kind::rename, 1, locked},
      {FailingFileOps::Kind::write, 2, unwritten},
      {FailingFileOps::Kind::rename, 2, unwritten},
  };
  for (const auto& [kind, fail_at, error] : cases) {
    FailingFileOps ops(fail_at, kind);
    const auto scoped = use_file_ops(ops);
    auto digest = write("settings.xml", kNewText);
    ASSERT_FALSE(digest);
    EXPECT_EQ(digest.error(), error);
    EXPECT_EQ(snapshot(base.path()), before) << error;
  }
}

TEST_F(ModTextFilesTest, EveryFailingStepLeavesEveryFileByteForByte) {
  // A large staged archive with a matching copy under the order-2 suffix name, beside a copy for
  // order 3 that must not be touched.
  stage("cool", "resourcesHD.k7z", std::string(100000, 'o'));
  place("resourcesHD-2.k7z", std::string(100000, 'o'));
  place("resources3-HD.k7z", "another order");
  // Each operation in turn is made to fail until a run succeeds, checking after each failed run
  // that every file is unchanged; at least four steps must be able to fail.
  const int failures =
      expect_every_failure_rolls_back([&] { return write("resourcesHD.k7z", kNewText, 2).has_value(); });
  EXPECT_GE(failures, 4);
  EXPECT_EQ(read_file(staging / "resourcesHD.k7z"), kNewText);
  // After the successful run, only the order-2 copy holds the new text, and the order-3 file keeps
  // its own bytes.
  EXPECT_EQ(game_files(), (Files{{"resourcesHD-2.k7z", kNewText}, {"resources3-HD.k7z", "another order"}}));
}

}  // namespace
}  // namespace korvash
