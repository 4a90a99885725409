/*
 * Writes the fixed autoexec.cfg into the game's data folder, creating that folder first, and
 * reports every failure with the operating system's error text.
 */
#include "app_profile/k7/autoexec.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/os_error.hpp"
#include "utils/file_handle.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

fs::path game_data_folder(const fs::path& game_dir) {
  return game_dir / "game";
}

std::string write_failure(const std::error_code& error) {
  return "Failed to write autoexec.cfg: " + platform::os_error_text(error);
}

}  // namespace

fs::path autoexec_path(const fs::path& game_dir) {
  return game_data_folder(game_dir) / "autoexec.cfg";
}

Result<> write_autoexec(const fs::path& game_dir) {
  std::error_code error;
  // A folder that already exists raises no error here.
  fs::create_directories(game_data_folder(game_dir), error);
  if (error) return fail("Failed to create game/ directory: " + platform::os_error_text(error));

  auto file = create_file_for_write(autoexec_path(game_dir));
  if (!file) return fail(write_failure(file.error()));
  // A short write takes errno as its cause.
  if (std::fwrite(kAutoexecContent.data(), 1, kAutoexecContent.size(), file->get()) !=
      kAutoexecContent.size()) {
    return fail(write_failure({errno, std::system_category()}));
  }
  // Closing can flush buffered bytes, so an error from it still fails the write.
  if (auto closed = close_file(std::move(*file))) return fail(write_failure(closed));
  return {};
}

}  // namespace korvash::k7
