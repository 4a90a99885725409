/*
 * Downloads the remote manifest as text and parses it, returning both the raw text and the parsed
 * form. Each failure becomes a message for the player, worded by its kind (request, HTTP status,
 * body or JSON) and by whether the caller wants the address named.
 */
#include "app_profile/k7/manifest_fetch.hpp"

#include <fmt/format.h>

#include "utils/text_fetch.hpp"

namespace korvash::k7 {
namespace {

std::string fetch_failure(const TextFetchFailure& failure, const std::string& url, ManifestWording wording) {
  const bool naming_address = wording == ManifestWording::naming_address;
  switch (failure.fault) {
    case TextFetchFault::request:
      if (naming_address) return fmt::format("Failed to fetch manifest from `{}`.\n{}", url, failure.detail);
      return fmt::format("Failed to fetch manifest.\n{}", failure.detail);
    case TextFetchFault::status:
      if (naming_address)
        return fmt::format("Manifest download failed with HTTP {} for `{}`.", failure.status, url);
      return fmt::format("Manifest download failed with HTTP {}.", failure.status);
    case TextFetchFault::body:
      // A body failure is worded the same for both wordings, after the switch.
      break;
  }
  return fmt::format("Failed to read manifest response.\n{}", failure.detail);
}

}  // namespace

Result<FetchedManifest> fetch_manifest(HttpSession& session, const std::string& url,
                                       ManifestWording wording) {
  auto text = fetch_text(session, url);
  if (!text) return fail(fetch_failure(text.error(), url, wording));
  auto manifest = parse_manifest(*text);
  if (!manifest) return fail(fmt::format("Failed to parse manifest JSON.\n{}", manifest.error()));
  // The raw text is kept alongside the parsed manifest so patching can write it out unchanged as
  // the installed record.
  return FetchedManifest{std::move(*text), std::move(*manifest)};
}

}  // namespace korvash::k7
