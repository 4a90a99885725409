#include "mods/package_entry_places.hpp"

#include <gtest/gtest.h>

namespace korvash {
namespace {

using Places = std::vector<std::optional<std::filesystem::path>>;

// A name that ends with a separator is a folder entry, as zip archives write them.
Places places_of(const std::vector<std::string>& names) {
  std::vector<PackageEntryName> entries;
  for (const auto& name : names) entries.push_back({name, name.ends_with('/') || name.ends_with('\\')});
  return package_entry_places(entries);
}

TEST(PackageEntryPlacesTest, EntriesLandBelowTheFolderWithoutTheirCommonFolder) {
  struct Case {
    std::vector<std::string> names;
    Places places;
  };
  const std::optional<std::filesystem::path> none;
  const std::vector<Case> cases = {
      // One folder around everything: it goes, and its own entry with it.
      {{"Mod/", "Mod/a.k7z", "Mod/cfg/settings.xml"}, {none, "a.k7z", "cfg/settings.xml"}},
      {{"Mod/a.k7z", "Mod\\b.xml"}, {"a.k7z", "b.xml"}},
      {{"Mod\\a", "Mod/"}, {"a", none}},
      // A file at the top is in no folder: taking its name off would leave it nowhere.
      {{"Mod/a", "Mod"}, {"Mod/a", "Mod"}},
      {{"x.xml", "x.xml"}, {"x.xml", "x.xml"}},
      // No common folder, or a single entry: the names stay whole.
      {{"a.k7z", "b.k7z"}, {"a.k7z", "b.k7z"}},
      {{"Mod/a.k7z"}, {"Mod/a.k7z"}},
      {{"Mod/a.k7z", "Modx/b.k7z"}, {"Mod/a.k7z", "Modx/b.k7z"}},
      {{"Mod/a.k7z", "mod/b.k7z"}, {"Mod/a.k7z", "mod/b.k7z"}},
      {{"/", "a.k7z"}, {none, "a.k7z"}},
      // Roots, drives and climbs are dropped, before the common folder is looked for.
      {{"../evil.txt"}, {"evil.txt"}},
      {{"/etc/cron.d/x"}, {"etc/cron.d/x"}},
      {{"C:\\Windows\\x.dll"}, {"Windows/x.dll"}},
      {{"C:x.dll", "d:/y.dll"}, {"x.dll", "y.dll"}},
      {{"\\\\server\\share\\f.txt"}, {"server/share/f.txt"}},
      {{"a/../../b.txt", "..\\..\\c.txt"}, {"a/b.txt", "c.txt"}},
      {{"./a//b/./c.txt"}, {"a/b/c.txt"}},
      {{"../Mod/a.k7z", "Mod\\b.k7z"}, {"a.k7z", "b.k7z"}},
      {{"..", "../.."}, {none, none}},
      {{"a..b.txt"}, {"a..b.txt"}},
  };
  for (const auto& [names, places] : cases) {
    EXPECT_EQ(places_of(names), places) << ::testing::PrintToString(names);
  }
}

}  // namespace
}  // namespace korvash
