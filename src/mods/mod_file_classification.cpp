/*
 * Walks a folder tree recursively and records, for each entry that is not a folder, its path below
 * a base, its kind by ending and its size. file_type_of decides the kind and tests the archive
 * ending before the XML one.
 */
#include "mods/mod_file_classification.hpp"

#include <fmt/format.h>

#include "mods/mod_file_kinds.hpp"
#include "mods/name_case.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

std::string file_type_of(const std::string& name) {
  const auto lowered = lower_case(name);
  if (is_archive_name(lowered)) return "k7z";
  if (is_xml_name(lowered)) return "xml";
  return "other";
}

// The path below the base, or the whole path when it does not lie there.
fs::path below(const fs::path& base, const fs::path& path) {
  auto relative = path.lexically_relative(base);
  // A path outside the base makes lexically_relative start with "..", and one that cannot be
  // related gives an empty path. Example: base "/m" and path "/m/a/b.xml" give "a/b.xml".
  if (relative.empty() || *relative.begin() == "..") return path;
  return relative;
}

}  // namespace

Result<> collect_files_with_type(const fs::path& base, const fs::path& folder,
                                 std::vector<ClassifiedFile>& files) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    return fail(fmt::format("Failed to read directory {}: {}", platform::path_text_lossy(folder),
                            platform::os_error_text(error)));
  }
  // A step that fails ends the listing with what was read so far.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::error_code unreadable;
    const auto status = entries->status(unreadable);
    if (unreadable) continue;
    if (fs::is_directory(status)) {
      // A sub-folder that cannot be listed fails the whole walk, and the files already appended
      // stay in `files`.
      if (auto walked = collect_files_with_type(base, entries->path(), files); !walked) return walked;
      continue;
    }
    const auto name = platform::path_text(entries->path().filename());
    if (!name) continue;
    std::error_code no_size;
    const auto size = fs::file_size(entries->path(), no_size);
    // Every entry that is not a folder is recorded; a size that cannot be read becomes 0 rather
    // than dropping the file.
    files.push_back({below(base, entries->path()), file_type_of(*name), no_size ? 0 : size});
  }
  return {};
}

}  // namespace korvash
