/*
 * Tests init, which resolves the launcher folders from HOME and the XDG variables, creates them,
 * empties Temp, loads or writes settings.json, and records edition versions found on disk. The
 * fixture gives each test its own HOME and clears XDG_DATA_HOME and XDG_CONFIG_HOME, so data goes
 * to home/.local/share/Korvash. A settings file that fails to parse is moved aside and replaced by
 * defaults. A readable file is kept byte for byte unless detection adds versions. Failing cases
 * check the exact error text and that nothing is changed.
 */
#include "main/init.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "support/log_capture.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::read_file;
using testing::ScopedEnv;
using testing::write_file;

// A home folder of its own, with the XDG folders at their default places below it.
class InitTest : public ::testing::Test {
 protected:
  // The default settings text, whose download location is the Korvash root folder.
  std::string defaults_text() const {
    return R"({"download_location":")" + root.string() +
           R"(","initialized":false,"profile_locations":{},"profile_versions":{}})";
  }
  // A game whose bytes carry a dotted version number, or none.
  void install_game(const fs::path& install_folder, std::string_view version) {
    write_file(install_folder / "korvash.exe", "build " + std::string(version) + " release");
  }

  testing::TempFolder folder;
  fs::path home = folder / "home";
  ScopedEnv home_env{"HOME", home.string()};
  // Empty, so the default folders below HOME apply.
  ScopedEnv data_env{"XDG_DATA_HOME", {}};
  ScopedEnv config_env{"XDG_CONFIG_HOME", {}};
  fs::path base = home / ".local/share";
  fs::path root = base / "Korvash";
  fs::path launcher = root / "Launcher";
  fs::path settings_file = launcher / "settings.json";
  State state;
};

TEST_F(InitTest, FreshHomeGetsTheDefaults) {
  ASSERT_TRUE(init(state));

  const auto fields = state.read();
  EXPECT_EQ(fields->base_dir, base);
  EXPECT_EQ(fields->root_dir, root);
  EXPECT_EQ(fields->launcher_dir, launcher);
  EXPECT_EQ(fields->temp_dir, launcher / "Temp");
  EXPECT_EQ(fields->download_dir, root);
  // A fresh home gets a download location and nothing else beyond the defaults.
  EXPECT_EQ(fields->settings, Settings{.download_location = root.string()});
  EXPECT_EQ(read_file(settings_file), defaults_text());
  EXPECT_TRUE(fs::is_directory(launcher / "Temp"));
}

struct UnreadableCase {
  const char* name;
  const char* text;

  // Names the case in gtest output instead of printing its bytes.
  friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }
};

class InitUnreadableSettingsTest : public InitTest, public ::testing::WithParamInterface<UnreadableCase> {};

// The defaults replace the file, which is kept aside as it was: it may hold every install location.
TEST_P(InitUnreadableSettingsTest, AreKeptAsideAndReplacedByTheDefaults) {
  write_file(settings_file, GetParam().text);
  testing::LogCapture log;
  ASSERT_TRUE(init(state));
  EXPECT_EQ(read_file(settings_file), defaults_text());
  EXPECT_EQ(state.read()->settings, Settings{.download_location = root.string()});

  std::vector<fs::path> kept;
  // The moved-aside copy is named "settings.json.unreadable-" plus a suffix; exactly one must
  // exist.
  for (const auto& entry : fs::directory_iterator(launcher)) {
    if (entry.path().filename().string().starts_with("settings.json.unreadable-"))
      kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_file(kept[0]), GetParam().text);
  // The log names where the old file went.
  EXPECT_THAT(log.text(), HasSubstr(kept[0].string()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitUnreadableSettingsTest,
    ::testing::Values(
        UnreadableCase{"MissingInitialized",
                       R"({"download_location":"","profile_versions":{"latest":"1.0.0.0"}})"},
        UnreadableCase{"MissingDownloadLocation", R"({"initialized":true})"},
        UnreadableCase{"NumberForLocation", R"({"download_location":5,"initialized":true})"},
        UnreadableCase{"KeyTwice", R"({"download_location":"","initialized":true,"initialized":true})"},
        UnreadableCase{"TextAfterTheObject", R"({"download_location":"","initialized":true} x)"},
        UnreadableCase{"MapValueNotText",
                       R"({"download_location":"","initialized":true,"profile_locations":{"beta":"/b"},)"
                       R"("profile_versions":{"latest":1}})"},
        UnreadableCase{"NotAnObject", R"(["download_location","initialized"])"}, UnreadableCase{"Empty", ""},
        UnreadableCase{"CutShort", R"({"download_location":"","initi)"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(InitTest, ReadableSettingsWithoutMapsAreNotRewritten) {
  const auto downloads = folder / "chosen/downloads";
  // Spacing, an unknown key and the absent maps are all kept, because nothing triggers a rewrite.
  const std::string text = "{ \"initialized\" : true,\n  \"unknown\": [1, 2],\n  \"download_location\": \"" +
                           downloads.string() + "\" }\n";
  write_file(settings_file, text);
  ASSERT_TRUE(init(state));

  EXPECT_EQ(state.read()->settings, (Settings{.download_location = downloads.string(), .initialized = true}));
  // The chosen download folder is created.
  EXPECT_TRUE(fs::is_directory(downloads));
  EXPECT_EQ(read_file(settings_file), text);
}

TEST_F(InitTest, DetectsOnlyEditionsOnDiskWithoutARecordedVersion) {
  const auto legacy_folder = folder / "games/legacy";
  // Beta has a recorded version, and legacy has a custom folder with an empty version.
  write_file(settings_file, R"({"download_location":"","initialized":true,"profile_locations":{"legacy":")" +
                                legacy_folder.string() +
                                R"("},"profile_versions":{"beta":"1.0.0.0","legacy":""}})");
  install_game(base / "Korvash CE", "3.1.4.1");
  install_game(base / "Korvash CE - Beta", "2.0.0.0");
  install_game(legacy_folder, "4.0.0.2");
  ASSERT_TRUE(init(state));

  EXPECT_EQ(read_file(settings_file),
            R"({"download_location":"","initialized":true,"profile_locations":{"legacy":")" +
                legacy_folder.string() +
                R"("},"profile_versions":{"beta":"1.0.0.0","latest":"3.1.4.1",)"
                R"("legacy":"4.0.0.2"}})");
}

TEST_F(InitTest, SavesNothingWhenNothingIsDetected) {
  const std::string text = R"({"download_location":"","initialized":true,"unknown":1})";
  write_file(settings_file, text);
  // No dotted number in the game, and the legacy folder holds only a manifest, so nothing is
  // detected.
  install_game(base / "Korvash CE", "no version here");
  write_file(base / "Korvash Legacy/manifest.json", "{}");
  ASSERT_TRUE(init(state));

  EXPECT_EQ(read_file(settings_file), text);
  EXPECT_EQ(state.read()->settings.profile_versions, ProfileTextMap{});
}

TEST_F(InitTest, EveryRunEmptiesTempAndReloadsTheFile) {
  ASSERT_TRUE(init(state));
  write_file(launcher / "Temp/download/part.bin", "x");
  // This change is only in memory; the second init reloads the file, where initialized is still
  // false.
  state.write()->settings.initialized = true;
  ASSERT_TRUE(init(state));

  EXPECT_TRUE(fs::is_directory(launcher / "Temp"));
  EXPECT_TRUE(fs::is_empty(launcher / "Temp"));
  EXPECT_FALSE(state.read()->settings.initialized);
}

TEST_F(InitTest, WithoutTheUsersFoldersNothingChanges) {
  // Without HOME, init fails before touching the state or creating the home folder.
  ScopedEnv no_home("HOME", {});
  EXPECT_EQ(init(state), fail("Failed to get directories."));
  EXPECT_EQ(state.read()->base_dir, fs::path());
  EXPECT_FALSE(fs::exists(home));
}

TEST_F(InitTest, LauncherFolderThatCannotBeCreatedFails) {
  write_file(folder / "plain", "x");
  // XDG_DATA_HOME points at a plain file, so the launcher folder below it cannot be created
  // (ENOTDIR, error 20).
  ScopedEnv data("XDG_DATA_HOME", (folder / "plain").string());
  EXPECT_EQ(init(state), fail("Failed to create launcher directory.\nNot a directory (os error 20)"));
}

// A socket has metadata but cannot be opened as a file, whoever runs the test.
TEST_F(InitTest, SettingsThatCannotBeOpenedFailAndStayAsTheyAre) {
  fs::create_directories(launcher);
  int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, so the path and its terminating NUL fit in sun_path before strcpy.
  ASSERT_LT(settings_file.native().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, settings_file.c_str());
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  // Opening a socket path fails with ENXIO, error 6.
  EXPECT_EQ(init(state), fail("Failed to open settings.json file.\nNo such device or address (os error 6)"));
  // The failed open leaves the socket in place rather than moving it aside.
  EXPECT_TRUE(fs::is_socket(settings_file));
  ::close(socket);
}

}  // namespace
}  // namespace korvash
