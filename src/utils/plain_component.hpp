#pragma once

#include <string_view>

#include "base/result.hpp"

namespace korvash {

// Ids and file names from the page are joined into paths, so each must name exactly one entry of the
// folder it is joined to: not empty, not "." or "..", without a separator, colon, NUL or other control
// character. The refusal names the value; `kind` says what it is ("mod id", "file name").
Result<> check_plain_component(std::string_view value, std::string_view kind);

}  // namespace korvash
