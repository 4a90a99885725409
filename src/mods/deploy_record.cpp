/*
 * Stores the deploy record as indented JSON in the mods folder and answers lookups on it. An entry
 * is found by folder and exact name through a linear search, and it counts as the launcher's copy
 * only while the file's size and nanosecond write time still equal the stored stamp. Reading is
 * lenient: a missing, unreadable or malformed file yields no record, with a warning for the last
 * two. Saving goes through replace_file_content and skips the write when the text would not
 * change.
 */
#include "mods/deploy_record.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "mods/file_content.hpp"
#include "mods/folder_listing.hpp"
#include "mods/name_case.hpp"
#include "utils/io_error.hpp"
#include "utils/whole_file.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

std::string_view folder_text(DeployFolder folder) {
  // Every value other than maps is written as "game".
  return folder == DeployFolder::maps ? "maps" : "game";
}

DeployFolder folder_from(const std::string& text) {
  if (text == "game") return DeployFolder::game;
  if (text == "maps") return DeployFolder::maps;
  // The exception reaches the catch in read_deploy_record, so a single unknown folder discards the
  // whole record.
  throw std::invalid_argument("unknown folder " + text);
}

ordered_json record_json(const DeployRecord& record) {
  auto files = ordered_json::array();
  for (const auto& file : record.files) {
    files.push_back({{"folder", folder_text(file.folder)},
                     {"name", file.name},
                     {"modId", file.mod_id},
                     {"file", file.file},
                     {"size", file.stamp.size},
                     {"modified", file.stamp.modified},
                     {"hash", file.hash}});
  }
  return {{"version", 1}, {"files", std::move(files)}};
}

// Throws the library's exception for anything but the form `record_json` writes.
DeployRecord record_from(const ordered_json& json) {
  // at() throws for a missing key and get() for a value of the wrong type; read_deploy_record
  // catches both.
  if (json.at("version").get<int>() != 1) throw std::invalid_argument("unknown version");
  DeployRecord record;
  for (const auto& file : json.at("files")) {
    record.files.push_back({.folder = folder_from(file.at("folder").get<std::string>()),
                            .name = file.at("name").get<std::string>(),
                            .mod_id = file.at("modId").get<std::string>(),
                            .file = file.at("file").get<std::string>(),
                            .stamp = {.size = file.at("size").get<std::uint64_t>(),
                                      .modified = file.at("modified").get<std::int64_t>()},
                            .hash = file.at("hash").get<std::string>()});
  }
  return record;
}

}  // namespace

std::optional<FileStamp> stamp_of(const fs::path& path) {
  std::error_code error;
  // fs::status follows symbolic links, so a link to a regular file is stamped with its target's
  // size and time; a missing path gives an error or a non-regular status, and in either case no
  // stamp.
  if (!fs::is_regular_file(fs::status(path, error)) || error) return std::nullopt;
  const auto size = fs::file_size(path, error);
  if (error) return std::nullopt;
  const auto written = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  // The file clock is converted to the system clock so the value counts from 1970; a time one
  // second past 1970 is stored as 1000000000.
  const auto since_1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return FileStamp{.size = size,
                   .modified = std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count()};
}

const DeployedFile* DeployRecord::find(DeployFolder folder, std::string_view name) const {
  auto found = std::ranges::find_if(
      files, [&](const DeployedFile& file) { return file.folder == folder && file.name == name; });
  return found == files.end() ? nullptr : &*found;
}

bool DeployRecord::holds(DeployFolder folder, std::string_view name, const fs::path& file) const {
  const auto* deployed = find(folder, name);
  // A file that is gone has no stamp and so never compares equal.
  return deployed && stamp_of(file) == deployed->stamp;
}

const DeployedFile* DeployRecord::copy_of(DeployFolder folder, const fs::path& folder_path,
                                          std::string_view name, std::string_view mod_id,
                                          std::string_view file) const {
  const auto* deployed = find(folder, name);
  // The mod id has to match exactly; only the staged file name ignores letter case.
  if (!deployed || deployed->mod_id != mod_id || lower_case(deployed->file) != lower_case(file))
    return nullptr;
  return stamp_of(folder_path / name) == deployed->stamp ? deployed : nullptr;
}

void DeployRecord::put(DeployedFile deployed) {
  // Erasing first keeps at most one entry per folder and name.
  erase(deployed.folder, deployed.name);
  files.push_back(std::move(deployed));
}

void DeployRecord::erase(DeployFolder folder, std::string_view name) {
  std::erase_if(files, [&](const DeployedFile& file) { return file.folder == folder && file.name == name; });
}

fs::path deploy_record_path(const fs::path& mods_folder) {
  // The leading dot keeps it apart from the staging folders, which are named after mod ids.
  return mods_folder / ".deployed-files.json";
}

std::optional<DeployRecord> read_deploy_record(const fs::path& mods_folder) {
  const auto path = deploy_record_path(mods_folder);
  // A missing file is the normal case of a record that was never saved, so it returns none without
  // a warning.
  if (!path_exists(path)) return std::nullopt;
  auto text = read_whole_file(path);
  if (!text) {
    spdlog::warn("Could not read the list of deployed mod files: {}", text.error().message());
    return std::nullopt;
  }
  try {
    return record_from(ordered_json::parse(*text));
  } catch (const std::exception& error) {
    spdlog::warn("The list of deployed mod files is damaged: {}", error.what());
    return std::nullopt;
  }
}

Result<> save_deploy_record(FileOps& ops, const fs::path& mods_folder, const DeployRecord& record) {
  const auto path = deploy_record_path(mods_folder);
  const auto text = record_json(record).dump(2);
  // An empty record with no file writes nothing; an empty record while a file exists still writes
  // an empty list over it.
  if (record.files.empty() && !path_exists(path)) return {};
  // When the stored file cannot be read, the comparison is skipped and the write goes ahead.
  if (auto stored = read_whole_file(path); stored && *stored == text) return {};
  if (auto error = replace_file_content(ops, path, text)) {
    return fail(io_error_message("Failed to save the list of deployed mod files.", error));
  }
  return {};
}

}  // namespace korvash
