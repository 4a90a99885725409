#include "mods/mod_text_files.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "base/utf8_text.hpp"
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

Result<fs::path> staged_file(const LauncherState& state, FileOps& ops, const std::string& profile,
                             const std::string& mod_id, const std::string& filename) {
  if (auto plain = check_plain_component(filename, "file name"); !plain) return fail(plain.error());
  auto folders = resolve_mod_folders(state, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  auto staged = folders->staging / filename;
  if (!path_exists(staged)) return fail(fmt::format("File not found: {}", platform::path_text_lossy(staged)));
  return staged;
}

// The copy that deploying the file made, while it still holds the staged bytes: a mod's archive under
// its load-order name, or its plain ordered name when only that exists, and any other file under its own
// name; a map's file (an enabled entry outside the load order) in the maps folder. A player's file of
// that name is not the mod's to rewrite.
std::optional<fs::path> deployed_copy(const LauncherState& state, const std::string& profile,
                                      const std::string& filename, const fs::path& staged,
                                      std::uint32_t load_order) {
  std::vector<fs::path> candidates;
  if (load_order == 0) {
    candidates.push_back(maps_folder_for_profile(state, profile) / filename);
  } else if (!is_archive_name(lower_case(filename))) {
    candidates.push_back(game_folder_for_profile(state, profile) / filename);
  } else {
    const auto game = game_folder_for_profile(state, profile);
    candidates = {game / ordered_file_name(filename, load_order),
                  game / plain_ordered_file_name(filename, load_order)};
  }
  for (const auto& candidate : candidates) {
    if (is_deployed_copy(candidate, {.staged = staged})) return candidate;
  }
  return std::nullopt;
}

std::string locked_copy_failure(const fs::path& copy, const std::error_code& error) {
  return fmt::format(
      "Cannot write to '{}': the file is locked by another process.\nClose the game and try again.\n{}",
      platform::path_text_lossy(copy.filename()), platform::os_error_text(error));
}

// A file's content from before it was replaced.
struct EarlierContent {
  fs::path file;
  std::string content;
};

// Replaces the deployed copy's content, keeping what it held so that it can go back. A copy that
// cannot be read is left alone, since it could not be put back.
Result<EarlierContent> rewrite_deployed_copy(FileOps& ops, const fs::path& copy, const std::string& content) {
  auto earlier = read_whole_file(copy);
  if (!earlier) return fail(locked_copy_failure(copy, earlier.error()));
  if (auto error = replace_file_content(ops, copy, content)) return fail(locked_copy_failure(copy, error));
  return EarlierContent{copy, std::move(*earlier)};
}

void put_back(FileOps& ops, const EarlierContent& earlier) {
  if (auto error = replace_file_content(ops, earlier.file, earlier.content)) {
    spdlog::error("Could not give {} its earlier content back: {}", platform::path_text_lossy(earlier.file),
                  error.message());
  }
}

}  // namespace

Result<std::string> read_mod_file_content(const State& state, FileOps& ops, std::string profile,
                                          std::string mod_id, std::string filename) {
  auto locked = state.read();
  auto staged = staged_file(*locked, ops, profile, mod_id, filename);
  if (!staged) return fail(staged.error());
  auto content = read_whole_file(*staged);
  const auto read_failure = [&](std::string_view reason) {
    return fail(fmt::format("Failed to read file: {}\n{}", platform::path_text_lossy(*staged), reason));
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

  std::optional<EarlierContent> deployed;
  if (is_enabled) {
    if (auto copy = deployed_copy(*locked, profile, filename, *staged, load_order)) {
      auto rewritten = rewrite_deployed_copy(ops, *copy, content);
      if (!rewritten) return fail(rewritten.error());
      deployed = std::move(*rewritten);
    }
  }
  if (auto error = replace_file_content(ops, *staged, content)) {
    if (deployed) put_back(ops, *deployed);
    return fail(fmt::format("Failed to write file: {}\n{}", platform::path_text_lossy(*staged),
                            platform::os_error_text(error)));
  }
  return sha256_file_hex(*staged);
}

}  // namespace korvash
