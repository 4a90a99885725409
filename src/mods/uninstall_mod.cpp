/*
 * Uninstalls a mod or a map by running the matching withdrawal and then deleting the staging
 * folder resolved for the mod id, both under one read lock of the state. The two public functions
 * differ only in the withdrawal they pass in. A failed withdrawal returns before any folder is
 * resolved, so the staging folder survives it.
 */
#include "mods/uninstall_mod.hpp"

#include "mods/maps.hpp"
#include "mods/mod_folders.hpp"
#include "mods/staging_folder.hpp"
#include "mods/withdraw_mod.hpp"

namespace korvash {
namespace {

using Withdrawal = Result<> (*)(const LauncherState&, FileOps&, const std::string&, const std::string&);

// One read lock for both steps: the withdrawal takes none of its own.
Result<> withdraw_then_delete(const State& state, FileOps& ops, const std::string& profile,
                              const std::string& mod_id, Withdrawal withdraw) {
  auto locked = state.read();
  if (auto withdrawn = withdraw(*locked, ops, profile, mod_id); !withdrawn) return withdrawn;
  // Resolved only after the withdrawal succeeded; a failure here also leaves the staging folder in
  // place.
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  return delete_staging_folder(ops, folders->staging);
}

}  // namespace

Result<> uninstall_mod(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  return withdraw_then_delete(state, ops, profile, mod_id, withdraw_mod);
}

Result<> uninstall_map(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  return withdraw_then_delete(state, ops, profile, mod_id, withdraw_map);
}

}  // namespace korvash
