/*
 * Walks the game folder recursively and makes each regular file a PublishedFile named by its
 * relative path text. Folders are skipped and the top-level manifest.json is dropped. Links,
 * special files, names that are not UTF-8, backslashes and names that join_relative_path refuses
 * all end the listing with an error. The result is sorted by name, so manifests and archives list
 * the files in a stable order.
 */
#include "published_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "edition_layout.hpp"
#include "platform/path_text.hpp"
#include "utils/relative_path.hpp"

namespace korvash::dist {

namespace fs = std::filesystem;

Result<std::vector<PublishedFile>> list_game_files(const fs::path& game_folder) {
  std::error_code error;
  if (!fs::is_directory(game_folder, error)) {
    return fail(fmt::format("The game folder `{}` is not a folder.", game_folder.string()));
  }
  std::vector<PublishedFile> files;
  fs::recursive_directory_iterator walk(game_folder, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const auto& entry = *walk;
    // symlink_status does not follow links, so a link is refused as not a regular file instead of
    // being published as its target.
    const auto status = entry.symlink_status(error);
    if (error) break;
    if (fs::is_directory(status)) continue;
    const auto name = platform::path_text(entry.path().lexically_relative(game_folder));
    if (!name) return fail(fmt::format("`{}` has a name that is not valid UTF-8.", entry.path().string()));
    if (!fs::is_regular_file(status)) {
      return fail(
          fmt::format("`{}` is neither a file nor a folder; only files and folders are published.", *name));
    }
    // Only the top-level name is matched, so data/manifest.json is kept.
    if (*name == manifest_name) continue;
    if (name->find('\\') != std::string::npos || !join_relative_path(game_folder, *name)) {
      return fail(fmt::format("`{}` has a path that the launcher would refuse or read differently.", *name));
    }
    files.push_back({*name, entry.path()});
  }
  if (error) return fail(fmt::format("Failed to list `{}`.\n{}", game_folder.string(), error.message()));
  // An empty folder is refused, so an edition always has at least one file.
  if (files.empty()) return fail(fmt::format("The game folder `{}` holds no files.", game_folder.string()));
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return files;
}

}  // namespace korvash::dist
