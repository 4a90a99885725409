/*
 * Answers requests of the program's scheme. It percent-decodes the path and refuses dot segments
 * after one and two decodings. It then looks the name up among the stored files and sends
 * extension-less routes to "index.html". Bodies point into the stored bytes or the static "Not
 * found" text, so a response owns no memory.
 */
#include "framework/scheme/front_end_server.hpp"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "framework/scheme/content_type.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

constexpr std::string_view not_found_text = "Not found";
constexpr std::string_view index_page = "index.html";

FrontEndResponse not_found() {
  return {404, "text/plain",
          std::span(reinterpret_cast<const unsigned char*>(not_found_text.data()), not_found_text.size())};
}

FrontEndResponse found(const EmbeddedFile& file) {
  return {200, content_type_for(file.path), file.bytes};
}

// None when the escapes are malformed or encode a NUL.
std::optional<std::string> unescaped(std::string_view path) {
  // A malformed escape such as "%zz", or one that decodes to NUL, makes this null; "/a%20b"
  // decodes to "/a b".
  platform::GCharPtr text(g_uri_unescape_string(std::string(path).c_str(), nullptr));
  if (!text) return std::nullopt;
  return std::string(text.get());
}

bool has_dot_segment(std::string_view path) {
  // Both '/' and '\' split segments. The <= bound still checks the empty segment after a trailing
  // separator. For "/x/../y" the segments are "", "x" and "..", where it stops.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string front_end_content_policy(std::string_view style_nonce) {
  return fmt::format(
      "default-src 'none'; script-src 'self'; style-src 'self' 'nonce-{}'; img-src 'self' blob: data:; "
      "font-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'",
      style_nonce);
}

std::string page_with_style_nonce(std::span<const unsigned char> page, std::string_view style_nonce) {
  const std::string_view text(reinterpret_cast<const char*>(page.data()), page.size());
  const std::string meta = fmt::format(R"(<meta name="style-nonce" content="{}">)", style_nonce);
  constexpr std::string_view head = "<head>";
  const std::size_t at = text.find(head);
  // A page without a "<head>" tag gets the meta element before its first byte.
  if (at == std::string_view::npos) return meta + std::string(text);
  const std::size_t after = at + head.size();
  return fmt::format("{}{}{}", text.substr(0, after), meta, text.substr(after));
}

FrontEndResponse serve_front_end(std::span<const EmbeddedFile> files, std::string_view request_path) {
  auto path = unescaped(request_path);
  if (!path || has_dot_segment(*path)) return not_found();
  // Escaped twice ("%252e%252e"), a climb is still refused, whatever decodes it once more.
  if (auto twice = unescaped(*path); twice && has_dot_segment(*twice)) return not_found();
  std::string_view name = *path;
  // Stored paths have no leading '/', so "/assets/index.js" is looked up as "assets/index.js".
  if (name.starts_with('/')) name.remove_prefix(1);
  if (const EmbeddedFile* file = find_embedded_file(files, name)) return found(*file);
  // Only the last segment counts: "v1.2/settings" has no extension and gets index.html, while
  // "missing.png" is not found.
  const bool has_extension = name.substr(name.find_last_of('/') + 1).contains('.');
  if (has_extension) return not_found();
  const EmbeddedFile* index = find_embedded_file(files, index_page);
  return index != nullptr ? found(*index) : not_found();
}

}  // namespace korvash::framework
