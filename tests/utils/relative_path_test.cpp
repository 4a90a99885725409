/*
 * Checks join_relative_path, which joins a relative path below a folder or gives nullopt. Accepted
 * inputs may mix '/' and '\' as separators. "." components, empty components and a trailing
 * separator vanish. ".." is refused only as a whole component, anywhere in the path, even where it
 * would stay inside the folder. Rooted, drive and UNC forms are refused, as are a component of one
 * letter and a colon, embedded NUL, and paths naming only the folder itself.
 */
#include "utils/relative_path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

// The expected paths are built from this folder with operator/, so they use the platform's own
// separator.
const std::filesystem::path kGameDir = "/games/korvash";

struct Accepted {
  std::string relative;
  std::filesystem::path joined;
};

class JoinRelativePathAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(JoinRelativePathAccepts, JoinsBelowTheFolder) {
  EXPECT_EQ(join_relative_path(kGameDir, GetParam().relative), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinRelativePathAccepts,
    ::testing::Values(Accepted{"korvash.exe", kGameDir / "korvash.exe"},
                      Accepted{"game/maps/x.dat", kGameDir / "game/maps/x.dat"},
                      Accepted{"game\\maps\\x.dat", kGameDir / "game/maps/x.dat"},
                      Accepted{"game\\maps/x.dat", kGameDir / "game/maps/x.dat"},
                      Accepted{"archive.tar..gz", kGameDir / "archive.tar..gz"},
                      Accepted{"a..b/..c/d..", kGameDir / "a..b/..c/d.."}, Accepted{"...", kGameDir / "..."},
                      Accepted{".hidden/.x", kGameDir / ".hidden/.x"}, Accepted{"./a/./b", kGameDir / "a/b"},
                      Accepted{"a//b\\\\c", kGameDir / "a/b/c"}, Accepted{"dir/", kGameDir / "dir"},
                      Accepted{"a/bc:d", kGameDir / "a/bc:d"}, Accepted{"1:x", kGameDir / "1:x"},
                      Accepted{"карта/地图.dat", kGameDir / "карта/地图.dat"}));

class JoinRelativePathRefuses : public ::testing::TestWithParam<std::string> {};

TEST_P(JoinRelativePathRefuses, GivesNone) {
  EXPECT_EQ(join_relative_path(kGameDir, GetParam()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinRelativePathRefuses,
                         ::testing::Values("..", "../x", "..\\x", "a/../../x", "a\\..\\..\\x", "a/..",
                                           "a/../b", "/etc/passwd", "\\Windows\\x", "//server/share/x",
                                           "\\\\server\\share\\x", "\\\\?\\C:\\x", "C:x", "C:\\x", "c:/x",
                                           "Z:", "a/C:x", "a/b:c", "a\\d:\\x", std::string("..\0/x", 5),
                                           std::string("a\0b", 3), "", ".", "./", "a/..\\.", ".\\."));

// Writes through the '/' form and reads through the '\' form, so both must resolve to the same
// file on this platform.
TEST(JoinRelativePath, BothSeparatorsNameTheSameFileOnDisk) {
  testing::TempFolder game;
  auto written = join_relative_path(game.path(), "game/maps/x.dat");
  ASSERT_TRUE(written);
  testing::write_file(*written, "map");
  auto read = join_relative_path(game.path(), "game\\maps\\x.dat");
  ASSERT_TRUE(read);
  EXPECT_EQ(testing::read_file(*read), "map");
}

}  // namespace
}  // namespace korvash
