#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash::k7 {

// Checks a downloaded archive or installer against the minisign signature at `signature_url` with
// `public_key` (the text of a minisign public-key file). The signature is downloaded beside the file,
// without progress events, and deleted once read. An empty key fails as any key that cannot be read.
Result<> verify_download_signature(std::string_view public_key, const std::string& signature_url,
                                   const std::filesystem::path& download, const std::atomic<bool>& cancel);

}  // namespace korvash::k7
