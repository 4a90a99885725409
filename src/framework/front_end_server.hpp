#pragma once

#include <span>
#include <string_view>

#include "framework/embedded_file.hpp"

namespace korvash::framework {

// What the program's own scheme answers for one request.
struct FrontEndResponse {
  int status;  // 200 or 404
  std::string_view content_type;
  std::span<const unsigned char> body;
};

// Answers the request path of the program's scheme ("/assets/index.js", percent-encoded as in the
// address) from the stored front end. Only stored paths exist, so no path can reach outside it.
FrontEndResponse serve_front_end(std::span<const EmbeddedFile> files, std::string_view request_path);

}  // namespace korvash::framework
