/*
 * Checks that an Installation is found only from a launcher program inside a version folder whose
 * root still has a "current" link. It also checks that a PackageInstall, run as unpack, place and
 * switch_current, can be cut off after any step and still leave an installation that starts a
 * whole version. LauncherPackages builds a temporary root running 1.1.0 and supplies the 1.2.0
 * package.
 */
#include "framework/updater/installation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/launcher_packages.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using testing::LauncherPackages;

TEST(Installation, IsFoundFromTheProgramOfAVersionFolderOnly) {
  LauncherPackages packages;
  const auto installation = Installation::of_program(packages.running_program());
  ASSERT_TRUE(installation);
  EXPECT_EQ(installation->root, packages.root());
  // current_program is reached through the root's current link, not through the running version's
  // own folder.
  EXPECT_EQ(installation->current_program(), packages.root() / "current/bin/korvash-launcher");

  // A program directly under the root's bin folder sits in no version folder, so no installation
  // is found.
  EXPECT_FALSE(Installation::of_program(packages.root() / "bin/korvash-launcher"));
  fs::remove(packages.root() / "current");
  // Without the current link, the same running program no longer counts as installed.
  EXPECT_FALSE(Installation::of_program(packages.running_program()));
}

// The process may end after any step: the installation as that step left it must start a whole version
// (the old one until the switch, the new one after it), and the next install must still succeed.
TEST(PackageInstall, EndedAfterAnyStepLeavesAStartableVersionAndTheNextInstallSucceeds) {
  LauncherPackages packages;
  const auto package = packages.package("1.2.0");
  const auto installation = *Installation::of_program(packages.running_program());
  using Step = Result<> (PackageInstall::*)();
  const std::vector<Step> steps = {&PackageInstall::unpack, &PackageInstall::place,
                                   &PackageInstall::switch_current};

  // done runs from 0 to 3. With 0, only begin and the copied package exist. With 3, the switch has
  // happened.
  for (std::size_t done = 0; done <= steps.size(); ++done) {
    SCOPED_TRACE(std::to_string(done) + " steps done");
    // Each count snapshots into its own folder beside the root, taken while install is still
    // alive.
    const auto ended = packages.root().parent_path() / ("ended-after-" + std::to_string(done));
    {
      auto install = PackageInstall::begin(installation, "1.2.0");
      ASSERT_TRUE(install) << install.error();
      fs::copy_file(package, install->package_file());
      for (std::size_t step = 0; step < done; ++step) ASSERT_TRUE(((*install).*steps[step])());
      // What the disk holds when the process ends here, before any clean-up.
      fs::copy(packages.root(), ended, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    // Only once switch_current has run does the snapshot start 1.2.0. After fewer steps it still
    // starts 1.1.0.
    EXPECT_EQ(LauncherPackages::started_version(ended), done == steps.size() ? "1.2.0" : "1.1.0");
    EXPECT_TRUE(fs::exists(ended / "versions/1.1.0/bin/korvash-launcher"));

    // A second install begins from the snapshot's old 1.1.0 program and must complete on top of
    // whatever the cut-off install left behind.
    const auto again = *Installation::of_program(ended / "versions/1.1.0/bin/korvash-launcher");
    {
      auto install = PackageInstall::begin(again, "1.2.0");
      ASSERT_TRUE(install) << install.error();
      fs::copy_file(package, install->package_file());
      for (const auto step : steps) ASSERT_TRUE(((*install).*step)());
    }
    EXPECT_EQ(LauncherPackages::started_version(ended), "1.2.0");
    const auto left = LauncherPackages::tree(ended);
    // No entry whose name starts with ".update-" may remain after the full install.
    EXPECT_EQ(std::ranges::count_if(left, [](const auto& entry) { return entry.starts_with(".update-"); }),
              0);
    EXPECT_TRUE(left.contains("current -> versions/1.2.0"));
    EXPECT_TRUE(left.contains("versions/1.1.0/bin/korvash-launcher: #!/bin/sh\necho 1.1.0\n"));
  }
}

}  // namespace
}  // namespace korvash::framework
