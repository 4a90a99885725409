#pragma once

#include <string_view>

namespace korvash::framework {

// The MIME type the web view is told for a stored file, from its extension (any case);
// "application/octet-stream" when the extension is unknown.
std::string_view content_type_for(std::string_view path);

}  // namespace korvash::framework
