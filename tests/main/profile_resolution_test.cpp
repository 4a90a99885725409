/*
 * Checks how an edition id becomes its install folder, and how get_profile checks the app name,
 * the id and the launcher's folders before it builds a profile. The install_folder cases run on a
 * state whose base_dir is /local. The get_profile tests fill the folders through give_folders,
 * which writes them through the State's write() access without touching the disk. The last test
 * shows that a profile takes its folder when it is made, not when it is asked for later.
 */
#include "main/profile_resolution.hpp"

#include <gtest/gtest.h>

namespace korvash {
namespace {

namespace fs = std::filesystem;

// One row of the install_folder table: the edition id asked for, the stored locations, and the
// folder the call must give.
struct InstallFolderCase {
  const char* name;
  std::string profile;
  ProfileTextMap locations;
  fs::path expected;

  // Lets gtest print a failing case by its name instead of dumping its fields.
  friend void PrintTo(const InstallFolderCase& c, std::ostream* out) { *out << c.name; }
};

class InstallFolderTest : public ::testing::TestWithParam<InstallFolderCase> {};

// A location stored for the same id is returned unchanged. Otherwise the folder is base_dir joined
// with the edition's default name: with base_dir /local, beta gives /local/Korvash CE - Beta, and
// an unknown id such as nightly gives /local/nightly.
TEST_P(InstallFolderTest, StoredLocationElseDefault) {
  const auto& c = GetParam();
  LauncherState state;
  state.base_dir = "/local";
  state.settings.profile_locations = c.locations;
  EXPECT_EQ(install_folder(state, c.profile), c.expected);
}

// The /missing/../odd/ case shows that a stored location is neither normalised nor checked on
// disk. An empty stored value falls back to the default, and a location stored for another edition
// is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallFolderTest,
    ::testing::Values(
        InstallFolderCase{"Latest", "latest", {}, "/local/Korvash CE"},
        InstallFolderCase{"Beta", "beta", {}, "/local/Korvash CE - Beta"},
        InstallFolderCase{"Legacy", "legacy", {}, "/local/Korvash Legacy"},
        InstallFolderCase{"UnknownIdIsItsOwnFolder", "nightly", {}, "/local/nightly"},
        InstallFolderCase{"StoredIsTakenAsItIs", "beta", {{"beta", "/missing/../odd/"}}, "/missing/../odd/"},
        InstallFolderCase{"EmptyStoredMeansDefault", "beta", {{"beta", ""}}, "/local/Korvash CE - Beta"},
        InstallFolderCase{"OtherEditionsStoredFolder", "latest", {{"beta", "/b"}}, "/local/Korvash CE"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The folders `init` gives, set without touching the disk: nothing here looks at it.
void give_folders(State& state) {
  auto fields = state.write();
  fields->base_dir = "/local";
  fields->root_dir = "/local/Korvash";
  fields->launcher_dir = "/local/Korvash/Launcher";
  fields->temp_dir = "/local/Korvash/Launcher/Temp";
}

TEST(GetProfile, OnlyTheExactAppNameIsKnown) {
  State state;
  Services services;
  give_folders(state);
  // Matching is exact: a change of case, a trailing space and an empty name are all refused, with
  // the name quoted back.
  for (std::string name : {"korvash", "KORVASH", "Korvash ", ""}) {
    EXPECT_EQ(get_profile(state, services, name, "latest").error(), "Unknown app profile `" + name + "`.");
  }
  EXPECT_TRUE(get_profile(state, services, "Korvash", "latest"));
}

TEST(GetProfile, AnIdThatWouldNameAnotherFolderIsRefused) {
  State state;
  Services services;
  // Only base_dir is set here, yet each refusal must be the invalid-id one, not the not-started
  // one.
  state.write()->base_dir = "/local";
  using namespace std::string_literals;
  // Each id could name some other folder once joined to base_dir: empty, dot segments, either
  // slash, a drive-like colon, and an embedded NUL, which the s literal keeps inside the string.
  for (const std::string& id : {""s, "."s, ".."s, "/"s, "../.."s, "a/b"s, "a\\b"s, "C:x"s, "a\0b"s}) {
    const auto profile = get_profile(state, services, "Korvash", id);
    ASSERT_FALSE(profile) << id;
    EXPECT_TRUE(profile.error().starts_with("Invalid profile id ")) << profile.error();
  }
}

// Without them the edition's folder would be a bare name in the working folder, where an install or an
// uninstall must never reach.
TEST(GetProfile, RefusesUntilInitHasFixedTheFolders) {
  // A fresh State has no folders, so even a known app and edition are refused.
  State state;
  Services services;
  EXPECT_EQ(get_profile(state, services, "Korvash", "legacy").error(),
            "The launcher has not finished starting: its folders are not known yet. Try again in a moment.");
}

TEST(GetProfile, KeepsItsFolderWhenTheLocationChangesLater) {
  State state;
  Services services;
  give_folders(state);
  state.write()->settings.profile_locations["beta"] = "/first";
  auto profile = get_profile(state, services, "Korvash", "beta");
  // The location changes after get_profile has returned, but the profile still reports /first, so
  // its install path is fixed when the profile is made.
  state.write()->settings.profile_locations["beta"] = "/second";
  EXPECT_EQ(profile.value()->get_install_path(), "/first");
}

}  // namespace
}  // namespace korvash
