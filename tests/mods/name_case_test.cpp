#include "mods/name_case.hpp"

#include <gtest/gtest.h>

namespace korvash {
namespace {

TEST(NameCase, FullUnicodeLowerCasingOfTheWholeName) {
  struct Case {
    const char* name;
    const char* lowered;
  };
  const std::vector<Case> cases = {
      {"COOL.K7Z", "cool.k7z"},
      {"ÄRGER-ÉTÉ.XML", "ärger-été.xml"},
      // Full mapping: one character becomes two (I with the dot kept as a combining mark).
      {"\u0130STANBUL.k7z", "i\u0307stanbul.k7z"},
      // Language-neutral: no Turkish dotless i for a plain I.
      {"INDEX.xml", "index.xml"},
      // The whole text is the context: a sigma at the end of a word is the final form.
      {"ΟΔΟΣ", "οδος"},
      {"ΟΔΟΣ.k7z", "οδοσ.k7z"},
      {"already lower 123-_.", "already lower 123-_."},
  };
  for (const auto& [name, lowered] : cases) EXPECT_EQ(lower_case(name), lowered) << name;
}

}  // namespace
}  // namespace korvash
