#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "core/state.hpp"
#include "mods/deploy_record.hpp"
#include "mods/folder_deployment.hpp"
#include "mods/mod_folders.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Deploys a mod's or a map's staged files into the game folder or the maps folder as `FolderDeployment`
// does, and adds what it wrote to the edition's record of deployed files. A file that a copy replaces is
// kept as the folder's original, even when it holds the mod's very bytes, unless the record has it as the
// launcher's own copy of those bytes. Unless `commit` succeeds, the folder is put back as it was when the
// deployment ends.
class RecordedDeployment {
 public:
  RecordedDeployment(FileOps& ops, const LauncherState& state, const std::string& profile,
                     const ModFolders& folders, std::string mod_id, DeployFolder where,
                     std::filesystem::path folder);

  // Copies the staged file of that name into the folder under `deployed_name`.
  std::error_code copy(const std::string& staged_name, const std::string& deployed_name);

  // Stores the record with the copies in it, then keeps them; a record that cannot be stored fails the
  // deployment.
  Result<> commit();

 private:
  // Whether the file that stood at `place` and waits at `aside` is to be kept as the folder's original.
  bool is_original(const std::filesystem::path& place, const std::filesystem::path& aside) const;

  FileOps& ops_;
  ModFolders folders_;
  std::string mod_id_;
  DeployFolder where_;
  std::filesystem::path folder_;
  DeployRecord record_;  // as it was before this deployment
  FolderDeployment deployment_;
  std::vector<std::pair<std::string, std::string>> placed_;  // (staged name, deployed name)
};

}  // namespace korvash
