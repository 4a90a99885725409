#pragma once

#include <expected>
#include <string>

#include "app_profile/manifest.hpp"
#include "utils/http_transfer.hpp"

namespace korvash::k7 {

// The remote manifest: the response body decoded to text, kept as it came, and what it says.
struct FetchedManifest {
  std::string text;
  Manifest manifest;
};

// Where fetching the manifest went wrong; each operation words it in its own way, or not at all.
enum class ManifestFault {
  request,  // no answer came (also an address that is not a valid URL)
  status,   // the answer's status is outside 200 to 299
  body,     // the body broke off while it was read
  parse,    // the text is not a readable manifest
};

struct ManifestFetchFailure {
  ManifestFault fault;
  long status = 0;     // for `status`
  std::string detail;  // the client's or the JSON reader's description; empty for `status`
};

// GETs the manifest at `url` through `session` and reads it.
std::expected<FetchedManifest, ManifestFetchFailure> fetch_manifest(HttpSession& session,
                                                                    const std::string& url);

}  // namespace korvash::k7
