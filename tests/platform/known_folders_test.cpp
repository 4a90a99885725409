/*
 * Tests home_dir, local_app_data_dir, roaming_app_data_dir and documents_dir against HOME and the
 * XDG variables, each case setting them through ScopedEnv. Table-driven cases cover the variable
 * rules, and the documents cases feed text for user-dirs.dirs and expect a folder below the
 * temporary home. The fixture sets HOME to a temporary folder and clears XDG_CONFIG_HOME, so the
 * file is looked up at $HOME/.config unless a test sets the variable.
 */
#include "platform/known_folders.hpp"

#include <gtest/gtest.h>

#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;
using Env = std::optional<std::string>;
using testing::ScopedEnv;

// The first three fields are environment values, with an empty optional meaning unset; the last
// three are the expected results.
struct KnownFoldersCase {
  const char* name;
  Env home, data_home, config_home;
  std::optional<fs::path> home_dir, local, roaming;

  // Lets googletest print a failing case by its name instead of its bytes.
  friend void PrintTo(const KnownFoldersCase& c, std::ostream* out) { *out << c.name; }
};

class KnownFoldersTest : public ::testing::TestWithParam<KnownFoldersCase> {};

TEST_P(KnownFoldersTest, FollowTheEnvironment) {
  const auto& c = GetParam();
  ScopedEnv home("HOME", c.home), data("XDG_DATA_HOME", c.data_home),
      config("XDG_CONFIG_HOME", c.config_home);
  EXPECT_EQ(home_dir(), c.home_dir);
  EXPECT_EQ(local_app_data_dir(), c.local);
  EXPECT_EQ(roaming_app_data_dir(), c.roaming);
}

// The rules shown: an empty or relative XDG value falls back to the default below HOME, so
// "RelativeIsIgnored" gives /h/.local/share; an absolute XDG value counts even without HOME; a
// missing or empty HOME leaves everything else unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnownFoldersTest,
    ::testing::Values(
        KnownFoldersCase{"Defaults", "/h", {}, {}, "/h", "/h/.local/share", "/h/.config"},
        KnownFoldersCase{"Set", "/h", "/data", "/config", "/h", "/data", "/config"},
        KnownFoldersCase{"EmptyMeansUnset", "/h", "", "", "/h", "/h/.local/share", "/h/.config"},
        KnownFoldersCase{"RelativeIsIgnored", "/h", "data", "config", "/h", "/h/.local/share", "/h/.config"},
        KnownFoldersCase{"SetWithoutHome", {}, "/data", "/config", {}, "/data", "/config"},
        KnownFoldersCase{"NothingWithoutHome", {}, {}, {}, {}, {}, {}},
        KnownFoldersCase{"EmptyHome", "", {}, {}, {}, {}, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct DocumentsCase {
  const char* name;
  std::optional<std::string> user_dirs;  // the text of user-dirs.dirs; none for no file
  // An empty path means the expected result is the home folder itself.
  fs::path below_home;                   // the expected folder below the home folder; empty for itself

  friend void PrintTo(const DocumentsCase& c, std::ostream* out) { *out << c.name; }
};

// A home folder of its own, with the config folder at its default place.
class DocumentsFolderTest : public ::testing::Test {
 protected:
  testing::TempFolder home;
  ScopedEnv home_env{"HOME", home.path().string()};
  // An empty optional clears the variable, so the file is read from $HOME/.config.
  ScopedEnv config_env{"XDG_CONFIG_HOME", {}};
};

// Combines the fixture's home setup with the parameter interface.
class DocumentsDirTest : public DocumentsFolderTest, public ::testing::WithParamInterface<DocumentsCase> {};

TEST_P(DocumentsDirTest, ReadsTheUserDirsFile) {
  const auto& c = GetParam();
  // With no text the file is not written at all.
  if (c.user_dirs) testing::write_file(home / ".config/user-dirs.dirs", *c.user_dirs);
  EXPECT_EQ(documents_dir(), c.below_home.empty() ? home.path() : home / c.below_home);
}

// Only a quoted value starting with $HOME counts, with blanks around = allowed, \" and \$
// unescaped, comment lines skipped and the last assignment winning; anything else falls back to
// Documents. "SpacesAndEscapes" turns $HOME/My \"Papers\" \$1 into My "Papers" $1 below home.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsDirTest,
    ::testing::Values(
        DocumentsCase{"NoFile", {}, "Documents"},
        DocumentsCase{"NoEntry", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "Documents"},
        DocumentsCase{"BelowHome",
                      "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                      "Dokumente"},
        DocumentsCase{"SpacesAndEscapes", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\" \\$1\"",
                      "My \"Papers\" $1"},
        DocumentsCase{"BlanksAroundAssignment", "  XDG_DOCUMENTS_DIR = \"$HOME/Docs\"\n", "Docs"},
        DocumentsCase{"HomeItself", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", ""},
        DocumentsCase{"HomeWithSlash", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},
        DocumentsCase{"LaterAssignmentWins", "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n",
                      "b"},
        DocumentsCase{"CommentIsIgnored", "#XDG_DOCUMENTS_DIR=\"$HOME/a\"\n", "Documents"},
        DocumentsCase{"RelativeFormIsIgnored", "XDG_DOCUMENTS_DIR=\"Docs\"\n", "Documents"},
        DocumentsCase{"UnquotedFormIsIgnored", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", "Documents"},
        DocumentsCase{"LongerNameIsOtherEntry", "XDG_DOCUMENTS_DIRS=\"$HOME/a\"\n", "Documents"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An absolute quoted value is taken without prefixing home.
TEST_F(DocumentsFolderTest, TakesAnAbsoluteFolderAsItIs) {
  testing::write_file(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n");
  EXPECT_EQ(documents_dir(), fs::path("/srv/papers"));
}

TEST_F(DocumentsFolderTest, ReadsTheFileFromTheConfigFolder) {
  testing::write_file(home / "elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  testing::write_file(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Wrong\"\n");
  // Set after both files exist; this inner ScopedEnv overrides the fixture's cleared value, so the
  // wrong file under .config must be ignored.
  ScopedEnv config("XDG_CONFIG_HOME", (home / "elsewhere").string());
  EXPECT_EQ(documents_dir(), home / "Docs");
}

// Without HOME the documents folder is unknown.
TEST(DocumentsDir, IsUnknownWithoutHome) {
  ScopedEnv home("HOME", {});
  EXPECT_EQ(documents_dir(), std::nullopt);
}

}  // namespace
}  // namespace korvash::platform
