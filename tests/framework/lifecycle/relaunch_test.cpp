#include "framework/lifecycle/relaunch.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.hpp"

namespace korvash::framework {
namespace {

using testing::TempFolder;

TEST(ProgramFile, RunsAReplacedProgramFromItsPathAndOtherwiseItself) {
  TempFolder folder;
  testing::write_file(folder / "launcher", "#!/bin/true\n");
  ::chmod((folder / "launcher").c_str(), 0755);
  testing::write_file(folder / "notes", "not a program\n");
  const std::string launcher = (folder / "launcher").string();
  const struct {
    std::string link_target;
    std::string expected;
  } cases[] = {
      {launcher, "/proc/self/exe"},
      {launcher + " (deleted)", launcher},  // an update put a new program in its place
      {(folder / "gone").string() + " (deleted)", "/proc/self/exe"},
      {(folder / "notes").string() + " (deleted)", "/proc/self/exe"},
  };
  for (const auto& [link_target, expected] : cases)
    EXPECT_EQ(program_file(link_target), expected) << link_target;
}

TEST(ThisProgramStart, IsThisProgramWithItsCommandLine) {
  auto start = this_program_start();
  ASSERT_TRUE(start.has_value()) << start.error();
  EXPECT_EQ(start->program, "/proc/self/exe");
  ASSERT_FALSE(start->arguments.empty());
  EXPECT_EQ(std::filesystem::path(start->arguments.front()).filename(), "framework_tests");
}

}  // namespace
}  // namespace korvash::framework
