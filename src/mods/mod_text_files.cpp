#include "mods/mod_text_files.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "base/utf8_text.hpp"
#include "mods/adopted_deployments.hpp"
#include "mods/deploy_record.hpp"
#include "mods/deployed_copy.hpp"
#include "mods/file_content.hpp"
#include "mods/folder_listing.hpp"
#include "mods/load_order_names.hpp"
#include "mods/maps.hpp"
#include "mods/mod_file_kinds.hpp"
#include "mods/mod_folders.hpp"
#include "mods/mod_hash.hpp"
#include "mods/name_case.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/plain_component.hpp"
#include "utils/whole_file.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// A staged file and the folders it was found in.
struct StagedFile {
  ModFolders folders;
  fs::path path;
};

Result<StagedFile> staged_file(const LauncherState& state, FileOps& ops, const std::string& profile,
                               const std::string& mod_id, const std::string& filename) {
  if (auto plain = check_plain_component(filename, "file name"); !plain) return fail(plain.error());
  auto folders = resolve_mod_folders(state, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  auto staged = folders->staging / filename;
  if (!path_exists(staged)) return fail(fmt::format("File not found: {}", platform::path_text_lossy(staged)));
  return StagedFile{std::move(*folders), std::move(staged)};
}

struct DeployedCopy {
  DeployFolder where;
  fs::path folder;
  std::string name;
};

// The copy that deploying the file made, while it still holds the staged bytes: a mod's archive under
// its load-order name, or its plain ordered name when only that exists, and any other file under its own
// name; a map's file (an enabled entry outside the load order) in the maps folder. A player's file of
// that name is not the mod's to rewrite.
std::optional<DeployedCopy> deployed_copy(const LauncherState& state, const std::string& profile,
                                          const std::string& filename, const fs::path& staged,
                                          std::uint32_t load_order) {
  DeployedCopy copy{DeployFolder::game, game_folder_for_profile(state, profile), filename};
  std::vector<std::string> candidates = {filename};
  if (load_order == 0) {
    copy.where = DeployFolder::maps;
    copy.folder = maps_folder_for_profile(state, profile);
  } else if (is_archive_name(lower_case(filename))) {
    candidates = {ordered_file_name(filename, load_order), plain_ordered_file_name(filename, load_order)};
  }
  for (auto& name : candidates) {
    if (!is_deployed_copy(copy.folder / name, {.staged = staged})) continue;
    copy.name = std::move(name);
    return copy;
  }
  return std::nullopt;
}

std::string locked_copy_failure(const fs::path& copy, const std::error_code& error) {
  return fmt::format(
      "Cannot write to '{}': the file is locked by another process.\nClose the game and try again.\n{}",
      platform::path_text_lossy(copy.filename()), platform::os_error_text(error));
}

std::string staged_write_failure(const fs::path& staged, const std::error_code& error) {
  return fmt::format("Failed to write file: {}\n{}", platform::path_text_lossy(staged),
                     platform::os_error_text(error));
}

// A file's content and modification time from before it was replaced.
struct EarlierContent {
  fs::path file;
  std::string content;
  fs::file_time_type modified;
};

std::expected<EarlierContent, std::error_code> earlier_content(const fs::path& file) {
  auto content = read_whole_file(file);
  if (!content) return std::unexpected(content.error());
  std::error_code error;
  const auto modified = fs::last_write_time(file, error);
  if (error) return std::unexpected(error);
  return EarlierContent{file, std::move(*content), modified};
}

// Replaces the deployed copy's content, keeping what it held so that it can go back. A copy that
// cannot be read is left alone, since it could not be put back.
Result<EarlierContent> rewrite_deployed_copy(FileOps& ops, const fs::path& copy, const std::string& content) {
  auto earlier = earlier_content(copy);
  if (!earlier) return fail(locked_copy_failure(copy, earlier.error()));
  if (auto error = replace_file_content(ops, copy, content)) return fail(locked_copy_failure(copy, error));
  return std::move(*earlier);
}

// The time goes back too, so that a copy put back is still the one the record describes.
void put_back(FileOps& ops, const EarlierContent& earlier) {
  if (auto error = replace_file_content(ops, earlier.file, earlier.content)) {
    spdlog::error("Could not give {} its earlier content back: {}", platform::path_text_lossy(earlier.file),
                  error.message());
    return;
  }
  std::error_code ignored;
  fs::last_write_time(earlier.file, earlier.modified, ignored);
}

}  // namespace

Result<std::string> read_mod_file_content(const State& state, FileOps& ops, std::string profile,
                                          std::string mod_id, std::string filename) {
  auto locked = state.read();
  auto staged = staged_file(*locked, ops, profile, mod_id, filename);
  if (!staged) return fail(staged.error());
  const auto& path = staged->path;
  auto content = read_whole_file(path);
  const auto read_failure = [&](std::string_view reason) {
    return fail(fmt::format("Failed to read file: {}\n{}", platform::path_text_lossy(path), reason));
  };
  if (!content) return read_failure(platform::os_error_text(content.error()));
  if (!is_valid_utf8(*content)) return read_failure("The file is not valid UTF-8 text.");
  return std::move(*content);
}

Result<std::string> write_mod_file_content(const State& state, FileOps& ops, std::string profile,
                                           std::string mod_id, std::string filename, std::string content,
                                           std::uint32_t load_order, bool is_enabled) {
  auto locked = state.read();
  auto staged = staged_file(*locked, ops, profile, mod_id, filename);
  if (!staged) return fail(staged.error());
  const auto& path = staged->path;

  const auto copy = is_enabled ? deployed_copy(*locked, profile, filename, path, load_order) : std::nullopt;
  // A copy that the launcher's record lists keeps its entry in step; with one, both files can go back as
  // they were until the record describes the rewritten copy.
  auto record = load_deploy_record(*locked, profile, staged->folders.mods);
  std::optional<DeployedFile> listed;
  if (copy) {
    if (const auto* entry = record.copy_of(copy->where, copy->folder, copy->name, mod_id, filename))
      listed = *entry;
  }
  std::optional<EarlierContent> staged_before;
  if (listed) {
    auto earlier = earlier_content(path);
    if (!earlier) return fail(staged_write_failure(path, earlier.error()));
    staged_before = std::move(*earlier);
  }
  std::optional<EarlierContent> deployed;
  if (copy) {
    auto rewritten = rewrite_deployed_copy(ops, copy->folder / copy->name, content);
    if (!rewritten) return fail(rewritten.error());
    deployed = std::move(*rewritten);
  }
  if (auto error = replace_file_content(ops, path, content)) {
    if (deployed) put_back(ops, *deployed);
    return fail(staged_write_failure(path, error));
  }
  auto digest = sha256_file_hex(path);
  if (!listed) return digest;

  listed->hash = digest ? *digest : std::string();
  if (auto stamp = stamp_of(copy->folder / copy->name)) {
    listed->stamp = *stamp;
    record.put(std::move(*listed));
  } else {
    record.erase(copy->where, copy->name);
  }
  if (auto saved = save_deploy_record(ops, staged->folders.mods, record); !saved) {
    put_back(ops, *deployed);
    put_back(ops, *staged_before);
    return fail(saved.error());
  }
  return digest;
}

}  // namespace korvash
