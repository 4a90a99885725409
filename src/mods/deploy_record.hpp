#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// The launcher's own list of the files it put into an edition's game folder and its maps folder, kept in
// the mods folder beside mods.json. Withdrawing takes a file only when the list has it and it is still
// as the launcher left it, so a file the player put there or changed since is never taken, whatever its
// name or its bytes; and nothing has to be read but the files' metadata.

enum class DeployFolder { game, maps };

// What a file looked like when the launcher wrote it: a later edit or replacement changes either.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // last write time, nanoseconds since 1970-01-01 UTC

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`; none when its metadata cannot be read or it is no regular file.
std::optional<FileStamp> stamp_of(const std::filesystem::path& path);

// One file the launcher deployed.
struct DeployedFile {
  DeployFolder folder = DeployFolder::game;
  std::string name;    // its name in that folder, as written
  std::string mod_id;  // the mod or map it belongs to
  std::string file;    // the staged file it is a copy of
  FileStamp stamp;
  std::string hash;  // SHA-256 of what was written where it was known without reading it; else empty
};

struct DeployRecord {
  std::vector<DeployedFile> files;
  // Whether the files were found by their bytes, with no stored record to read (not stored itself).
  bool rebuilt = false;

  // The entry for the file of that name in that folder; none when the launcher did not put it there.
  const DeployedFile* find(DeployFolder folder, std::string_view name) const;
  // Whether `file`, which stands or stood in `folder` under `name`, is the launcher's copy as it left it.
  bool holds(DeployFolder folder, std::string_view name, const std::filesystem::path& file) const;
  // The entry for the file of that name in `folder` (found at `folder_path`) while it is still the mod's
  // copy of its staged file `file` (letter case aside) as the launcher left it.
  const DeployedFile* copy_of(DeployFolder folder, const std::filesystem::path& folder_path,
                              std::string_view name, std::string_view mod_id, std::string_view file) const;
  // Adds the entry, in place of any for the same file.
  void put(DeployedFile deployed);
  void erase(DeployFolder folder, std::string_view name);
};

std::filesystem::path deploy_record_path(const std::filesystem::path& mods_folder);

// The record stored in the mods folder; none when there is no file or it cannot be read or understood.
std::optional<DeployRecord> read_deploy_record(const std::filesystem::path& mods_folder);

// Stores the record in one step (a new file renamed over the old), unless the file holds it already; an
// empty record needs no file.
Result<> save_deploy_record(FileOps& ops, const std::filesystem::path& mods_folder,
                            const DeployRecord& record);

}  // namespace korvash
