/*
 * Takes what it needs from the locked state in a short block, then creates the staging folder and
 * downloads without holding the lock.
 */
#include "mods/mod_download.hpp"

#include "mods/mod_folders.hpp"
#include "platform/path_text.hpp"
#include "utils/download.hpp"
#include "utils/file_ops.hpp"
#include "utils/io_error.hpp"
#include "utils/plain_component.hpp"

namespace korvash {

Result<std::string> download_mod_file(AppHandlePtr app, const State& state, FileOps& ops, std::string profile,
                                      std::string mod_id, std::string url, std::string filename) {
  CancelFlag cancel;
  std::filesystem::path staging;
  {
    auto locked = state.read();
    // The flag is obtained before any check, while the lock is held.
    cancel = start_cancellable_run(*locked);
    if (auto plain = check_plain_component(filename, "file name"); !plain) return fail(plain.error());
    auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
    if (!folders) return fail(folders.error());
    // The path is moved out of the block so that the lock is released before the download begins.
    staging = std::move(folders->staging);
  }
  if (auto error = ops.create_directories(staging)) {
    return fail(io_error_message("Failed to create mod directory.", error));
  }
  const auto destination = staging / filename;
  if (auto downloaded =
          download_to_file(url, destination, app.get(), cancel.get(), BodyPlacement::beside_destination);
      !downloaded) {
    return fail(downloaded.error());
  }
  // The reply is lossy text of the path, so a name that cannot be shown exactly comes back
  // altered.
  return platform::path_text_lossy(destination);
}

}  // namespace korvash
