#pragma once

#include <optional>
#include <string_view>

namespace korvash {

// The name of the encoding a label stands for, as browsers read the charset of a document ("latin1"
// names windows-1252). ASCII case and surrounding ASCII white space do not count. None when the label
// is not one of the standard's.
std::optional<std::string_view> encoding_for_label(std::string_view label);

}  // namespace korvash
