/*
 * Removal is driven by the manifest's own list. It only touches paths that join_relative_path
 * accepts, and it goes in the map's unspecified order.
 */
#include "app_profile/k7/previous_install.hpp"

#include <system_error>

#include "app_profile/k7/file_removal.hpp"
#include "app_profile/manifest.hpp"
#include "utils/directories.hpp"
#include "utils/relative_path.hpp"
#include "utils/whole_file.hpp"

namespace korvash::k7 {

namespace fs = std::filesystem;

void remove_previous_install(const fs::path& install_path) {
  const fs::path manifest_path = install_path / "manifest.json";
  const auto text = read_whole_file(manifest_path);
  if (!text) return;
  const auto manifest = parse_manifest(*text);
  if (!manifest) return;

  for (const auto& listed : manifest->files) {
    if (const auto target = join_relative_path(install_path, listed.first)) remove_file_if_present(*target);
  }
  // The manifest goes after the files it lists, so a run stopped midway still leaves a list of
  // what remains.
  remove_file_if_present(manifest_path);
  remove_empty_dirs(install_path);
}

}  // namespace korvash::k7
