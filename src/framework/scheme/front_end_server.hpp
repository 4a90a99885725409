#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/scheme/embedded_file.hpp"

namespace korvash::framework {

// The content security policy of every answer of the program's scheme. The page and everything it
// loads come from the program itself; remote reads go through the framework's HTTP call, so the page
// needs no network origin at all.
//  - script-src 'self' alone: no inline script, no eval, nothing from elsewhere.
//  - style-src 'self' and the nonce of this answer: react-remove-scroll-bar, the scroll lock of the
//    Radix dialogs, writes its rules into <style> elements it inserts at run time (through
//    react-style-singleton), and gives them the nonce the page finds in its "style-nonce" meta element.
//    No other inline style applies: not a <style> element or style attribute the service's HTML might
//    smuggle past the sanitiser. React's style props go through the style object and need no allowance.
//  - img-src adds blob: (remote pictures, read as bytes through the HTTP call, are shown as blob
//    addresses) and data: (small pictures the build inlines).
//  - connect-src 'self': the page may read its own stored files with fetch(), and nothing else.
std::string front_end_content_policy(std::string_view style_nonce);

// The stored page with a "style-nonce" meta element as the first in its head, for its scripts to give
// the style elements they insert.
std::string page_with_style_nonce(std::span<const unsigned char> page, std::string_view style_nonce);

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
