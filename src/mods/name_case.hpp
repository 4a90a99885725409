#pragma once

#include <string>
#include <string_view>

namespace korvash {

// The Unicode default lower-case mapping of the whole UTF-8 text (full mapping, so a character may
// become several). Mod file names are compared only in this form.
std::string lower_case(std::string_view text);

}  // namespace korvash
