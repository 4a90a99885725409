#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace korvash::dist {

// Signs `file` with the minisign program and the secret key `secret_key`, writing `file`.minisig beside it.
// The program asks for the key's password on the terminal when the key has one.
Result<> sign_with_minisign(const std::filesystem::path& secret_key, const std::filesystem::path& file);

}  // namespace korvash::dist
