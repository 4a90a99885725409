/*
 * Checks the UTC timestamp text and set_aside_unreadable. set_aside_unreadable renames a file to
 * "<name>.unreadable-<timestamp>" in the same folder and returns the new path. On failure it
 * returns an error naming the file and the system's message.
 */
#include "utils/unreadable_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using ::testing::MatchesRegex;

TEST(UnreadableTimeText, IsUtcToTheMillisecondAndSortsAsText) {
  struct Case {
    sys_time<milliseconds> time;
    const char* text;
  };
  // Each field is zero-padded to a fixed width, so text order follows time order. The check below
  // confirms 1999 sorts before 2024.
  const Case cases[] = {
      {sys_days(2025y / January / 2) + 3h + 4min + 5s + 6ms, "20250102T030405.006Z"},
      {sys_days(1999y / December / 31) + 23h + 59min + 59s + 999ms, "19991231T235959.999Z"},
      {sys_days(2024y / February / 29), "20240229T000000.000Z"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(unreadable_time_text(time), text);
  EXPECT_LT(unreadable_time_text(cases[1].time), unreadable_time_text(cases[2].time));
}

TEST(SetAsideUnreadable, MovesTheFileBesideItselfUnderANameThatSaysSo) {
  testing::TempFolder folder;
  testing::write_file(folder / "settings.json", "{broken");
  // The reason given does not appear in the new name.
  auto aside = set_aside_unreadable(folder / "settings.json", "cut short");
  ASSERT_TRUE(aside) << aside.error();
  EXPECT_EQ(aside->parent_path(), folder.path());
  EXPECT_THAT(aside->filename().string(),
              MatchesRegex(R"(settings\.json\.unreadable-[0-9]{8}T[0-9]{6}\.[0-9]{3}Z)"));
  EXPECT_EQ(testing::read_file(*aside), "{broken");
  EXPECT_FALSE(fs::exists(folder / "settings.json"));
}

TEST(SetAsideUnreadable, SaysWhenTheFileCannotBeMoved) {
  testing::TempFolder folder;
  const auto missing = folder / "mods.json";
  // Code 2 is the system's "no such file" error. The path comes first, with the system message on
  // a second line.
  EXPECT_EQ(set_aside_unreadable(missing, "gone"),
            fail("Failed to keep the unreadable file `" + missing.string() +
                 "` aside.\nNo such file or directory (os error 2)"));
}

}  // namespace
}  // namespace korvash
