#include "app_profile/k7/manifest_fetch.hpp"

#include <optional>

#include "utils/content_type.hpp"
#include "utils/text_decoding.hpp"

namespace korvash::k7 {

std::expected<FetchedManifest, ManifestFetchFailure> fetch_manifest(HttpSession& session,
                                                                    const std::string& url) {
  HttpTransfer transfer(session, url);
  std::optional<long> refused_status;
  std::string body;
  transfer.on_head([&](const ResponseHead& head) {
    if (!head.succeeded()) refused_status = head.status;
    return head.succeeded();
  });
  transfer.on_body([&](std::string_view piece) {
    body.append(piece);
    return true;
  });
  const Result<> outcome = transfer.perform();
  if (refused_status)
    return std::unexpected(ManifestFetchFailure{ManifestFault::status, *refused_status, {}});
  if (!outcome) {
    const auto fault = transfer.head_received() ? ManifestFault::body : ManifestFault::request;
    return std::unexpected(ManifestFetchFailure{fault, 0, outcome.error()});
  }

  const auto content_type = transfer.header("Content-Type");
  const auto charset = content_type ? content_type_charset(*content_type) : std::nullopt;
  FetchedManifest fetched{decode_text(body, charset.value_or("")), {}};
  auto manifest = parse_manifest(fetched.text);
  if (!manifest)
    return std::unexpected(ManifestFetchFailure{ManifestFault::parse, 0, std::move(manifest.error())});
  fetched.manifest = std::move(*manifest);
  return fetched;
}

}  // namespace korvash::k7
