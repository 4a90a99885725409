/*
 * Maps a request path onto a file below a served folder and picks the Content-Type to send it
 * with. served_path rejects any path segment that starts with a dot, then hands the rest to
 * join_relative_path and gives its result unchanged. content_type_of looks only at the last
 * extension.
 */
#include "served_files.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "utils/relative_path.hpp"

namespace korvash::tools {

std::optional<std::filesystem::path> served_path(const std::filesystem::path& folder,
                                                 std::string_view request_path) {
  // A path without the leading slash, the empty string included, names nothing.
  if (!request_path.starts_with('/')) return std::nullopt;
  request_path.remove_prefix(1);
  // Each segment between '/' or '\' separators is checked: "/a/../b" is refused at "..", as is a
  // hidden ".cache" folder. The empty segments that "//" makes pass.
  for (std::size_t start = 0; start < request_path.size();) {
    const auto end = std::min(request_path.find_first_of("/\\", start), request_path.size());
    if (request_path.substr(start, end - start).starts_with('.')) return std::nullopt;
    // When no separator is left, end is the size, start steps past it and the loop ends.
    start = end + 1;
  }
  return join_relative_path(folder, request_path);
}

std::string_view content_type_of(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types = {{
      {".txt", "text/plain; charset=utf-8"},
      {".md", "text/markdown; charset=utf-8"},
      {".minisig", "text/plain; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".json", "application/json"},
      {".gz", "application/gzip"},
      {".zip", "application/zip"},
      {".exe", "application/vnd.microsoft.portable-executable"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
  }};
  // extension() gives only the last suffix with its dot, so "pack.tar.gz" gives ".gz". The match
  // is exact and case-sensitive, so ".PNG" falls through to the octet-stream default.
  const auto extension = file.extension().string();
  for (const auto& [suffix, type] : types) {
    if (extension == suffix) return type;
  }
  return "application/octet-stream";
}

}  // namespace korvash::tools
