/*
 * Publishes an edition in stages so the tree does not show a half-written one. publish checks the
 * profile, checks that the tree is not inside the game folder, and lists the game files.
 * build_edition then fills a hidden .<profile>.publishing folder beside the channel folder:
 * stage_files copies the files and builds the manifest from those copies, then the manifest, the
 * change log and the optional archives and signatures are written. move_into_place swaps that
 * folder in, and only then are version.txt and the general change log replaced through
 * replace_file's staged rename.
 */
#include "publish.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "edition_archive.hpp"
#include "edition_layout.hpp"
#include "minisign_signer.hpp"
#include "published_file.hpp"
#include "utils/file_sha256.hpp"

namespace korvash::dist {
namespace {

namespace fs = std::filesystem;

// Builds the common error text; callers that return another Result type rewrap it with
// fail(...error()).
Result<> failed_step(std::string_view what, const fs::path& path, const std::error_code& error) {
  return fail(fmt::format("Failed to {} `{}`.\n{}", what, path.string(), error.message()));
}

// Checking after close catches a failed flush as well as a failed write. A failure can leave a
// truncated file behind, and the callers write only into staging locations.
Result<> write_text(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) return fail(fmt::format("Failed to write `{}`.", path.string()));
  return {};
}

// Replaces `path` at once: readers see the old file or the new one, never a part.
Result<> replace_file(const fs::path& path, const std::optional<fs::path>& source, std::string_view text) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return failed_step("create", path.parent_path(), error);
  // For example, tree/wb6/i686/beta/version.txt is staged as .version.txt.publishing in the same
  // folder, so the rename happens within one folder.
  const fs::path staged = path.parent_path() / ("." + path.filename().string() + ".publishing");
  if (source) {
    fs::copy_file(*source, staged, fs::copy_options::overwrite_existing, error);
    if (error) return failed_step("copy", *source, error);
  } else if (auto written = write_text(staged, text); !written) {
    return written;
  }
  fs::rename(staged, path, error);
  if (error) return failed_step("replace", path, error);
  return {};
}

bool is_inside(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  // Both paths are made absolute and resolved as far as they exist, so a tree not yet created
  // still compares.
  const auto inner = fs::weakly_canonical(fs::absolute(path, error), error);
  const auto outer = fs::weakly_canonical(fs::absolute(folder, error), error);
  // The folder contains the path when all of the folder's components are a prefix of the path's.
  // Whole components are compared, so /games/k contains /games/k/tree but not /games/kx.
  const auto [end_of_outer, end_of_inner] =
      std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return !error && end_of_outer == outer.end();
}

struct StagedEdition {
  std::vector<PublishedFile> files;  // the copies under files/, which the manifest describes
  std::string manifest_text;
  // The sum of the copies' sizes, reported in the summary.
  std::uint64_t total_size = 0;
};

// Copies the files under files/ and describes the copies, which are what the server hands out.
Result<StagedEdition> stage_files(const std::vector<PublishedFile>& sources, const fs::path& folder,
                                  const std::string& version) {
  StagedEdition edition;
  nlohmann::json listed = nlohmann::json::object();
  for (const auto& source : sources) {
    // source.name separates folders with "/", which fs::path reads as folder separators.
    const fs::path copy = folder / files_folder_name / fs::path(source.name);
    std::error_code error;
    fs::create_directories(copy.parent_path(), error);
    if (error) return fail(failed_step("create", copy.parent_path(), error).error());
    fs::copy_file(source.source, copy, fs::copy_options::overwrite_existing, error);
    if (error) return fail(failed_step("copy", source.source, error).error());
    // The digest and size come from the copy rather than the source, so the manifest describes
    // exactly the bytes that are served.
    auto digest = file_sha256(copy);
    if (!digest) return fail(std::move(digest.error()));
    const auto size = fs::file_size(copy, error);
    if (error) return fail(failed_step("read", copy, error).error());
    listed[source.name] = {{"sha256", *digest}, {"size", size}};
    edition.files.push_back({source.name, copy});
    edition.total_size += size;
  }
  // nlohmann::json keeps object keys sorted, so the files listing comes out ordered by name.
  edition.manifest_text = nlohmann::json{{"version", version}, {"files", listed}}.dump(2) + "\n";
  return edition;
}

Result<> build_edition(const PublishOptions& options, const std::vector<PublishedFile>& sources,
                       const fs::path& folder, StagedEdition& edition) {
  auto staged = stage_files(sources, folder, options.version);
  if (!staged) return fail(std::move(staged.error()));
  edition = std::move(*staged);
  // The manifest file is written before the archives, which embed the same text.
  if (auto written = write_text(folder / manifest_name, edition.manifest_text); !written) return written;

  const auto change_log = folder / change_log_name;
  std::error_code error;
  if (options.change_log) {
    // Copies without overwrite; publish emptied the build folder, so no change log is there yet.
    fs::copy_file(*options.change_log, change_log, error);
    if (error) return failed_step("copy", *options.change_log, error);
  } else if (auto written = write_text(change_log, fmt::format("Version {}\n", options.version)); !written) {
    return written;
  }

  // With --no-archives, neither the archives nor the signatures are made, even when --sign-key is
  // given.
  if (!options.archives) return {};
  for (const auto& [name, format] :
       {std::pair{tar_gz_name, ArchiveFormat::tar_gz}, std::pair{zip_name, ArchiveFormat::zip}}) {
    const auto archive = folder / name;
    if (auto written = write_edition_archive(archive, format, edition.files, edition.manifest_text);
        !written) {
      return written;
    }
    if (options.sign_key) {
      if (auto signed_archive = sign_with_minisign(*options.sign_key, archive); !signed_archive)
        return signed_archive;
    }
  }
  return {};
}

// Moves the built folder to its place; the earlier edition goes only once the new one stands there.
Result<> move_into_place(const fs::path& built, const fs::path& place) {
  // Clears a leftover .<name>.replaced from an earlier run, moves the current edition aside under
  // that name, and then renames the built folder into place.
  const fs::path replaced = place.parent_path() / ("." + place.filename().string() + ".replaced");
  std::error_code error;
  fs::remove_all(replaced, error);
  if (fs::exists(place, error)) {
    fs::rename(place, replaced, error);
    if (error) return failed_step("move aside", place, error);
  }
  fs::rename(built, place, error);
  if (error) return failed_step("move into place", built, error);
  // The old edition is removed last, and an error here is not reported because the new edition
  // already stands.
  fs::remove_all(replaced, error);
  return {};
}

}  // namespace

Result<std::string> publish(const PublishOptions& options) {
  const auto layout = edition_layout(options.profile_id);
  if (!layout)
    return fail(fmt::format("`{}` is not a profile id: use latest, beta or legacy.", options.profile_id));
  // Otherwise the tree, with its earlier editions, would be listed as game files.
  if (is_inside(options.tree, options.game_folder)) {
    return fail("The tree must not lie inside the game folder, or it would publish itself.");
  }
  auto sources = list_game_files(options.game_folder);
  if (!sources) return fail(std::move(sources.error()));

  const fs::path place = options.tree / layout->channel_folder;
  // The build folder sits beside the place, for example tree/lr1/x86_64/.beta.publishing, so
  // moving it in is a rename within one folder.
  const fs::path built = place.parent_path() / ("." + options.profile_id + ".publishing");
  std::error_code error;
  // Removes anything left from an earlier failed run before building.
  fs::remove_all(built, error);
  fs::create_directories(built, error);
  if (error) return fail(failed_step("create", built, error).error());

  StagedEdition edition;
  auto made = build_edition(options, *sources, built, edition);
  if (!made) {
    // A failed build removes its own folder and leaves the published edition untouched.
    fs::remove_all(built, error);
    return fail(std::move(made.error()));
  }
  if (auto moved = move_into_place(built, place); !moved) return fail(std::move(moved.error()));
  // Written after the folder swap, so version.txt names the new version only once its folder is in
  // place.
  if (auto written = replace_file(options.tree / layout->version_file, std::nullopt, options.version + "\n");
      !written) {
    return fail(std::move(written.error()));
  }
  if (options.general_change_log) {
    if (auto copied = replace_file(options.tree / layout->general_change_log, options.general_change_log, "");
        !copied) {
      return fail(std::move(copied.error()));
    }
  }
  return fmt::format("Published {} {}: {} files, {} bytes.\n  {}\n  {}\n", options.profile_id,
                     options.version, edition.files.size(), edition.total_size,
                     (options.tree / layout->version_file).string(), place.string());
}

}  // namespace korvash::dist
