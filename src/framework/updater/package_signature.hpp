#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash::framework {

// The trusted comment that the package script signs into a package's signature. The updater accepts a
// package only with the comment of the version and platform it asked for, so a feed cannot pass off
// another signed package (an older release, another platform's) as the one it offers.
std::string package_signature_comment(std::string_view version, std::string_view platform);

// Checks `package` against the minisign signature `signature` (the signature file's text) with
// `public_key` (the Base64 form of the public-key file) and the trusted comment `comment`.
Result<> check_package_signature(std::string_view public_key, std::string_view signature,
                                 std::string_view comment, const std::filesystem::path& package);

}  // namespace korvash::framework
