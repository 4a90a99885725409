#include "mods/name_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace korvash {

std::string lower_case(std::string_view text) {
  // The root locale gives the language-neutral mapping, the same on every player's machine.
  auto unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::string lowered;
  unicode.toLower(icu::Locale::getRoot()).toUTF8String(lowered);
  return lowered;
}

}  // namespace korvash
