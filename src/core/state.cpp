/*
 * Two helpers over `LauncherState`: one refuses work until both the launcher folder and the base
 * folder are set, and the other resets the shared cancel flag.
 */
#include "core/state.hpp"

namespace korvash {

Result<> require_launcher_folders(const LauncherState& state) {
  if (state.launcher_dir.empty() || state.base_dir.empty()) {
    return fail(
        "The launcher has not finished starting: its folders are not known yet. Try again in a moment.");
  }
  return {};
}

CancelFlag start_cancellable_run(const LauncherState& state) {
  state.cancel_flag->store(false);
  return state.cancel_flag;
}

}  // namespace korvash
