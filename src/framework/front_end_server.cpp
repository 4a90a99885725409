/*
 * Serves the embedded front end. The request path is percent-decoded, its leading slash is
 * dropped, and the result is looked up among the embedded files. A path that cannot be decoded or
 * is not stored gets a fixed 404 text; for example, "/assets/app%20main.js" looks up "assets/app
 * main.js".
 */
#include "framework/front_end_server.hpp"

#include <glib.h>

#include <string>

#include "framework/content_type.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

constexpr std::string_view not_found_text = "Not found";

// The body points at a static constant, so the span stays valid after the function returns.
FrontEndResponse not_found() {
  return {404, "text/plain",
          std::span(reinterpret_cast<const unsigned char*>(not_found_text.data()), not_found_text.size())};
}

}  // namespace

FrontEndResponse serve_front_end(std::span<const EmbeddedFile> files, std::string_view request_path) {
  platform::GCharPtr decoded(g_uri_unescape_string(std::string(request_path).c_str(), nullptr));
  if (!decoded) return not_found();
  std::string_view path = decoded.get();
  if (path.starts_with('/')) path.remove_prefix(1);
  const EmbeddedFile* file = find_embedded_file(files, path);
  if (!file) return not_found();
  return {200, content_type_for(file->path), file->bytes};
}

}  // namespace korvash::framework
