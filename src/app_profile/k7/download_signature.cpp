/*
 * Downloads a minisign signature beside the file, reads it and deletes it. It then parses the key
 * and the signature and checks the download against them, giving each failure a message for the
 * player.
 */
#include "app_profile/k7/download_signature.hpp"

#include <fmt/format.h>

#include <system_error>

#include "platform/os_error.hpp"
#include "utils/download.hpp"
#include "utils/file_handle.hpp"
#include "utils/minisign.hpp"
#include "utils/whole_file.hpp"

namespace korvash::k7 {

namespace fs = std::filesystem;

Result<> verify_download_signature(std::string_view public_key, const std::string& signature_url,
                                   const fs::path& download, const std::atomic<bool>& cancel) {
  fs::path signature_file = download;
  // Appending keeps the whole file name: update.zip becomes update.zip.minisig.
  signature_file += ".minisig";
  if (auto downloaded = download_with_progress(signature_url, signature_file, nullptr, &cancel); !downloaded)
    return downloaded;
  const auto signature_text = read_whole_file(signature_file);
  std::error_code ignored;
  // Removed before any result is looked at, so no path after the read leaves the signature file
  // behind.
  fs::remove(signature_file, ignored);

  // The key is checked before the read's outcome, so a bad key is reported even when reading
  // failed.
  const auto key = minisign::parse_public_key(public_key);
  if (!key) return fail(fmt::format("Failed to parse public key.\n{}", key.error()));
  if (!signature_text) {
    return fail(fmt::format("Invalid signature file! Try reinstalling.\n{}",
                            platform::os_error_text(signature_text.error())));
  }
  const auto signature = minisign::parse_signature(*signature_text);
  if (!signature)
    return fail(fmt::format("Invalid signature file! Try reinstalling.\n{}", signature.error()));

  const auto file = open_file_for_read(download);
  if (!file) {
    return fail(
        fmt::format("Failed to open archive while verifying.\n{}", platform::os_error_text(file.error())));
  }
  if (!minisign::verify_file(*key, *signature, file->get()))
    return fail("Failed to verify downloaded file! Try reinstalling.");
  return {};
}

}  // namespace korvash::k7
