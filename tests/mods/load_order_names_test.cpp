/*
 * Checks, through tables of inputs and expected results, the functions that put a load-order
 * number into a file name, take it back out, and split a name at its last dot. The rows show two
 * placements. ordered_file_name puts the number straight after a leading "resources" word, matched
 * in any letter case and written back in lower case, when at least one byte follows that word in
 * the stem. Otherwise it appends "-N" to the stem, as plain_ordered_file_name always does. The
 * strip functions each undo one of those forms.
 */
#include "mods/load_order_names.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvash {
namespace {

// One row: a name and an order, with what each of the two naming functions must return for them.
struct OrderedCase {
  const char* name;
  std::uint32_t order;
  const char* ordered;
  const char* plain;
};

TEST(LoadOrderNames, OrderedAndPlainForms) {
  // For example, "ResourcesHD.K7Z" with 12 gives stem "ResourcesHD". The word is matched without
  // regard to case and written as "resources", then "12-" and the rest "HD" follow, while the
  // extension keeps its case: "resources12-HD.K7Z". "resourceé2" gets the plain form because its
  // ninth byte is not 's'.
  const OrderedCase cases[] = {
      {"resourcesHD.k7z", 3, "resources3-HD.k7z", "resourcesHD-3.k7z"},
      {"ResourcesHD.K7Z", 12, "resources12-HD.K7Z", "ResourcesHD-12.K7Z"},
      {"resources_ui.k7z", 4, "resources4-_ui.k7z", "resources_ui-4.k7z"},
      {"resources.k7z", 3, "resources-3.k7z", "resources-3.k7z"},     // nine bytes: no byte behind the word
      {"resourcesX.k7z", 1, "resources1-X.k7z", "resourcesX-1.k7z"},  // ten bytes
      {"RESOURCESx.k7z", 2, "resources2-x.k7z", "RESOURCESx-2.k7z"},
      {"rEsOuRcEsAb.k7z", 2, "resources2-Ab.k7z", "rEsOuRcEsAb-2.k7z"},
      {"resourceé2.k7z", 1, "resourceé2-1.k7z", "resourceé2-1.k7z"},
      {"cool.k7z", 12, "cool-12.k7z", "cool-12.k7z"},
      {"cool-2.k7z", 5, "cool-2-5.k7z", "cool-2-5.k7z"},
      {"my.mod.k7z", 1, "my.mod-1.k7z", "my.mod-1.k7z"},
      {"readme", 4, "readme-4", "readme-4"},
      {"notes.", 4, "notes-4", "notes-4"},
      {".k7z", 2, ".k7z-2", ".k7z-2"},
      {"..", 2, "..-2", "..-2"},
      {"", 2, "-2", "-2"},
      {"cool.k7z", 0, "cool-0.k7z", "cool-0.k7z"},
      {"cool.k7z", 4294967295u, "cool-4294967295.k7z", "cool-4294967295.k7z"},
      {"resourcesHD.k7z", 4294967295u, "resources4294967295-HD.k7z", "resourcesHD-4294967295.k7z"},
  };
  for (const auto& c : cases) {
    // The streamed name and order tell which row failed, since every row runs inside this one
    // test.
    EXPECT_EQ(ordered_file_name(c.name, c.order), c.ordered) << c.name << " " << c.order;
    EXPECT_EQ(plain_ordered_file_name(c.name, c.order), c.plain) << c.name << " " << c.order;
  }
}

// One stem, with what strip_resources_order and strip_order_suffix must each leave of it.
struct StripCase {
  const char* stem;
  const char* without_resources_order;
  const char* without_suffix;
};

TEST(LoadOrderNames, InversesTakeTheOrderBackOut) {
  // strip_resources_order removes ASCII digits between "resources" and the first "-", together
  // with that "-", and only when nothing else sits between them. strip_order_suffix removes a
  // final "-" followed by digits, so "-7" becomes empty and "cool-" stays.
  const StripCase cases[] = {
      {"resources3-hd", "resourceshd", "resources3-hd"},
      {"resources12-", "resources", "resources12-"},
      {"resources3-hd-2", "resourceshd-2", "resources3-hd"},  // first "-" against last "-"
      {"resources-hd", "resources-hd", "resources-hd"},
      {"resources3x-hd", "resources3x-hd", "resources3x-hd"},
      {"resourceshd", "resourceshd", "resourceshd"},
      {"resources", "resources", "resources"},
      {"resources٣-hd", "resources٣-hd", "resources٣-hd"},  // a digit, but not an ASCII one
      {"cool-12", "cool-12", "cool"},
      {"my-mod-3", "my-mod-3", "my-mod"},
      {"my-mod", "my-mod", "my-mod"},
      {"cool-", "cool-", "cool-"},
      {"-7", "-7", ""},
      {"cool-2-5", "cool-2-5", "cool-2"},
      {"resourceshd-3", "resourceshd-3", "resourceshd"},
      {"cool", "cool", "cool"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strip_resources_order(c.stem), c.without_resources_order) << c.stem;
    EXPECT_EQ(strip_order_suffix(c.stem), c.without_suffix) << c.stem;
  }
}

struct SplitCase {
  const char* name;
  const char* stem;
  const char* extension;
};

TEST(LoadOrderNames, SplitsAtTheLastDot) {
  // A name that is only a leading dot and a word keeps it all as stem, as ".k7z" does. ".." stays
  // whole, while "..." splits at its last dot into ".." and an empty extension.
  const SplitCase cases[] = {
      {"my.mod.k7z", "my.mod", "k7z"},
      {"cool.K7Z", "cool", "K7Z"},
      {"notes.", "notes", ""},
      {".k7z", ".k7z", ""},
      {"readme", "readme", ""},
      {"..", "..", ""},
      {"", "", ""},
      {"...", "..", ""},
      {".a.b", ".a", "b"},
  };
  for (const auto& c : cases) {
    const auto parts = split_file_name(c.name);
    EXPECT_EQ(parts.stem, c.stem) << c.name;
    EXPECT_EQ(parts.extension, c.extension) << c.name;
  }
}

}  // namespace
}  // namespace korvash
