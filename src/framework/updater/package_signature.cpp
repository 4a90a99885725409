/*
 * Verifies a downloaded package against a minisign signature and binds it to the expected version
 * and platform through the signature's trusted comment.
 */
#include "framework/updater/package_signature.hpp"

#include <fmt/format.h>

#include "platform/os_error.hpp"
#include "utils/file_handle.hpp"
#include "utils/minisign.hpp"

namespace korvash::framework {

std::string package_signature_comment(std::string_view version, std::string_view platform) {
  // For version "1.2.0" on "linux-x86_64" this gives "korvash-launcher 1.2.0 linux-x86_64", which
  // the signature's comment must match exactly.
  return fmt::format("korvash-launcher {} {}", version, platform);
}

Result<> check_package_signature(std::string_view public_key, std::string_view signature,
                                 std::string_view comment, const std::filesystem::path& package) {
  // Each input is parsed or opened in turn, and the first that fails ends the check with its own
  // message.
  const auto key = minisign::parse_encoded_public_key_file(public_key);
  if (!key) return fail(fmt::format("The launcher's update key cannot be read: {}", key.error()));
  const auto parsed = minisign::parse_signature(signature);
  if (!parsed) return fail(fmt::format("The package's signature cannot be read: {}", parsed.error()));
  const auto file = open_file_for_read(package);
  if (!file)
    return fail(fmt::format("The package cannot be read: {}", platform::os_error_text(file.error())));
  if (auto verified = minisign::verify_file(*key, *parsed, file->get()); !verified)
    return fail(fmt::format("The package's signature does not verify: {}", verified.error()));
  // Checked only now: the comment is trusted once its own signature has verified.
  if (parsed->trusted_comment != comment) {
    return fail(
        fmt::format("The package is signed as \"{}\", not as \"{}\".", parsed->trusted_comment, comment));
  }
  return {};
}

}  // namespace korvash::framework
