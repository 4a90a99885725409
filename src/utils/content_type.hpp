#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvash {

// The `charset` parameter of a Content-Type value (type/subtype with parameters, quoted or not).
// None when the value holds anything but visible ASCII and tabs, is not a media type, or has no charset.
std::optional<std::string> content_type_charset(std::string_view content_type);

}  // namespace korvash
