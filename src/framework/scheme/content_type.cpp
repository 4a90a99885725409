/*
 * Maps a stored file's path to the MIME type the web view is told. It takes the file name's last
 * extension, lowers its case and looks it up in a fixed table, falling back to
 * "application/octet-stream".
 */
#include "framework/scheme/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace korvash::framework {
namespace {

struct ContentType {
  std::string_view extension;
  std::string_view type;
};

// What a built front end holds. Module scripts are refused unless served with a script type.
constexpr std::array content_types{
    ContentType{"html", "text/html"},       ContentType{"htm", "text/html"},
    ContentType{"js", "text/javascript"},   ContentType{"mjs", "text/javascript"},
    ContentType{"css", "text/css"},         ContentType{"json", "application/json"},
    ContentType{"map", "application/json"}, ContentType{"svg", "image/svg+xml"},
    ContentType{"png", "image/png"},        ContentType{"jpg", "image/jpeg"},
    ContentType{"jpeg", "image/jpeg"},      ContentType{"webp", "image/webp"},
    ContentType{"ico", "image/x-icon"},     ContentType{"woff", "font/woff"},
    ContentType{"woff2", "font/woff2"},     ContentType{"ttf", "font/ttf"},
    ContentType{"txt", "text/plain"},
};

}  // namespace

std::string_view content_type_for(std::string_view path) {
  // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name:
  // "assets/App.JS" gives "App.JS".
  auto name = path.substr(path.find_last_of('/') + 1);
  auto dot = name.find_last_of('.');
  // A name without a dot, such as "LICENSE", gets the fallback type.
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string extension(name.substr(dot + 1));
  // Only text after the last dot counts: "bundle.min.JS" yields "JS", lowered to "js" and so
  // "text/javascript".
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  auto found = std::ranges::find(content_types, extension, &ContentType::extension);
  return found == content_types.end() ? "application/octet-stream" : found->type;
}

}  // namespace korvash::framework
