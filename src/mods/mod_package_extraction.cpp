#include "mods/mod_package_extraction.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <string_view>

#include "mods/folder_deployment.hpp"
#include "mods/folder_listing.hpp"
#include "mods/mod_file_classification.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/name_case.hpp"
#include "mods/zip_package.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/file_ops.hpp"
#include "utils/held_file.hpp"
#include "utils/io_error.hpp"
#include "utils/plain_component.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtractionFolder = "extracted";

std::uint64_t size_or_zero(const fs::path& path) {
  std::error_code unreadable;
  const auto size = fs::file_size(path, unreadable);
  return unreadable ? 0 : size;
}

// Every file lands in the staging folder under its own name. Two files of one name (letter case aside,
// as on the player's file system) would silently replace one another; a file named like the package
// would replace it just before it is deleted, and one named like the scratch folder cannot be copied.
Result<> check_staged_names(const ZipPackage& package, std::string_view archive_filename) {
  const auto archive = lower_case(archive_filename);
  std::map<std::string, std::string> taken;  // lower-cased name: the file's place in the package
  for (const auto& entry : package.entries()) {
    if (entry.kind != ZipPackage::Entry::Kind::file || !entry.place) continue;
    // Names that are not valid UTF-8 are never copied, so they take no name.
    const auto name = platform::path_text(entry.place->filename());
    if (!name) continue;
    auto place = platform::path_text_lossy(*entry.place);
    auto lowered = lower_case(*name);
    if (lowered == archive) {
      return fail(fmt::format(
          "Failed to extract archive: the file {} in it has the name of the archive itself.", place));
    }
    if (lowered == kExtractionFolder) {
      return fail(fmt::format(
          "Failed to extract archive: the file {} in it has the name of the extraction folder \"{}\".", place,
          kExtractionFolder));
    }
    const auto [earlier, added] = taken.emplace(std::move(lowered), place);
    if (!added) {
      return fail(
          fmt::format("Failed to extract archive: the files {} and {} in it would both be copied as {}.",
                      earlier->second, place, *name));
    }
  }
  return {};
}

// Unpacks the package into the scratch folder and copies its files flat into the staging folder, all
// or nothing. The scratch folder lies in the staging folder and is deleted afterwards, so each file is
// renamed into place rather than copied byte by byte.
Result<std::vector<ExtractedFile>> unpack_and_copy(FileOps& ops, const fs::path& staging,
                                                   const fs::path& scratch,
                                                   const std::string& archive_filename) {
  auto package = ZipPackage::open(staging / archive_filename);
  if (!package) return fail(package.error());
  if (auto checked = check_staged_names(*package, archive_filename); !checked) return fail(checked.error());
  if (auto unpacked = package->unpack_into(scratch); !unpacked) return fail(unpacked.error());

  std::vector<ClassifiedFile> files;
  if (auto collected = collect_files_with_type(scratch, scratch, files); !collected)
    return fail(collected.error());

  FolderDeployment copies(ops, staging);
  std::vector<ExtractedFile> extracted;
  extracted.reserve(files.size());
  for (const auto& file : files) {
    const auto name = file.relative_path.filename();
    if (auto error = copies.move(scratch / file.relative_path, name)) {
      return fail(fmt::format("Failed to copy {} to mod dir: {}",
                              platform::path_text_lossy(file.relative_path), platform::os_error_text(error)));
    }
    extracted.push_back({platform::path_text_lossy(name), file.file_type, file.size});
  }
  copies.commit();
  return extracted;
}

Result<std::vector<ExtractedFile>> extract_zip_package(FileOps& ops, const fs::path& staging,
                                                       const std::string& archive_filename) {
  const auto scratch = staging / kExtractionFolder;
  // What an earlier, failed call left there would otherwise be copied along with this package.
  std::error_code error = ops.remove_all(scratch);
  if (!error) error = ops.create_directories(scratch);
  if (error) return fail(io_error_message("Failed to create extraction directory.", error));

  auto extracted = unpack_and_copy(ops, staging, scratch, archive_filename);
  // Errors of the clean-up are ignored: the reply is about the package, and the next call clears the
  // scratch folder again.
  ops.remove_all(scratch);
  if (extracted) {
    // The package's name goes now; its blocks are given back without keeping the caller, the
    // user-interface thread, waiting.
    HeldFile package(staging / archive_filename);
    ops.remove(staging / archive_filename);
    package.release_in_background();
  }
  return extracted;
}

}  // namespace

Result<std::vector<ExtractedFile>> extract_mod_package(const State& state, FileOps& ops, std::string profile,
                                                       std::string mod_id, std::string archive_filename) {
  if (auto plain = check_plain_component(archive_filename, "file name"); !plain) return fail(plain.error());
  fs::path staging;
  {
    auto locked = state.read();
    auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
    if (!folders) return fail(folders.error());
    staging = std::move(folders->staging);
  }
  const auto archive = staging / archive_filename;
  if (!path_exists(archive))
    return fail(fmt::format("Archive not found: {}", platform::path_text_lossy(archive)));

  const auto lowered = lower_case(archive_filename);
  if (lowered.ends_with(".zip")) return extract_zip_package(ops, staging, archive_filename);
  return std::vector<ExtractedFile>{
      {archive_filename, is_archive_name(lowered) ? "k7z" : "other", size_or_zero(archive)}};
}

}  // namespace korvash
