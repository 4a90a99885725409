#pragma once

#include <string>

#include "app_profile/manifest.hpp"
#include "base/result.hpp"
#include "utils/http_transfer.hpp"

namespace korvash::k7 {

// The remote manifest: the response body decoded to text, kept as it came, and what it says.
struct FetchedManifest {
  std::string text;
  Manifest manifest;
};

// How an operation words a failed fetch: patching names the manifest's address, verification does not.
enum class ManifestWording { naming_address, brief };

// GETs the manifest at `url` through `session` and reads it; a failure is worded for the player.
Result<FetchedManifest> fetch_manifest(HttpSession& session, const std::string& url, ManifestWording wording);

}  // namespace korvash::k7
