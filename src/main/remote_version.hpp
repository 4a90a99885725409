#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"

namespace korvash {

// The text of an edition's version file: the body of a 2xx answer to a GET, decoded by its charset and
// trimmed of white space. Any other status is refused, so an error page is never taken for a version.
Result<std::string> fetch_remote_version(std::string version_url);

// The Last-Modified value of the answer to a HEAD, whatever its status; none when the answer has no such
// header or its value is not plain visible text.
Result<std::optional<std::string>> fetch_last_modified(std::string url);

}  // namespace korvash
