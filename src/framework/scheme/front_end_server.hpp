#pragma once

#include <span>
#include <string_view>

#include "framework/scheme/embedded_file.hpp"

namespace korvash::framework {

// The content security policy of every answer of the program's scheme. The page and everything it
// loads come from the program itself; remote reads go through the framework's HTTP call, so the page
// needs no network origin at all.
//  - script-src 'self' alone: no inline script, no eval, nothing from elsewhere.
//  - style-src adds 'unsafe-inline', the one relaxation: react-remove-scroll-bar, the scroll lock of
//    the Radix dialogs, writes its rules into <style> elements it inserts at run time (through
//    react-style-singleton), which no policy without it admits. React's own style props are set
//    through the style object and need no allowance, and the service's HTML has every <style> element
//    and style attribute removed before it is shown. A style cannot run script, and with no network
//    origin it cannot send anything away.
//  - img-src adds blob: (remote pictures, read as bytes through the HTTP call, are shown as blob
//    addresses) and data: (small pictures the build inlines).
//  - connect-src 'self': the page may read its own stored files with fetch(), and nothing else.
inline constexpr std::string_view front_end_content_policy =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' blob: data:; "
    "font-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// What the program's own scheme answers for one request.
struct FrontEndResponse {
  int status;  // 200 or 404
  std::string_view content_type;
  std::span<const unsigned char> body;
};

// Answers the request path of the program's scheme ("/assets/index.js", percent-encoded as in the
// address) from the stored front end. A path without a file extension that names no stored file is a
// route of the page, answered with its "index.html", so a reload on any route shows the page. A path
// with a "." or ".." segment, however it is encoded, is not found: only stored paths exist, and nothing
// climbs out of them.
FrontEndResponse serve_front_end(std::span<const EmbeddedFile> files, std::string_view request_path);

}  // namespace korvash::framework
