/*
 * Reads the JSON update feed: its version, optional notes and date, and the current platform's
 * package entry with url and signature. Versions are compared as numbers; an equal or older offer
 * yields no update, an uncomparable one is an error, and only a newer one leads on to the package
 * entry. update_platform names the platform key the feed is searched under.
 */
#include "framework/updater/update_feed.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "framework/updater/release_version.hpp"
#include "utils/strict_json.hpp"

namespace korvash::framework {
namespace {

using Json = nlohmann::json;

// The text at `key` of `object`, which `what` names: absent or null is none; any other type fails.
Result<std::optional<std::string>> optional_text(const Json& object, const char* key, std::string_view what) {
  const auto found = object.find(key);
  // Absent and null are treated alike, so a feed may write "notes": null.
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) return fail(fmt::format("The {}'s \"{}\" is not text.", what, key));
  return found->get<std::string>();
}

Result<std::string> required_text(const Json& object, const char* key, std::string_view what) {
  auto text = optional_text(object, key, what);
  if (!text) return fail(std::move(text.error()));
  // When the value is not text, optional_text's own error is passed on unchanged.
  if (!*text) return fail(fmt::format("The {} has no \"{}\" text.", what, key));
  return std::move(**text);
}

// The feed's entry for `platform`, when it has one.
const Json* package_entry(const Json& feed, std::string_view platform) {
  const auto platforms = feed.find("platforms");
  // A missing or non-object platforms, or a non-object entry, all count as no package.
  if (platforms == feed.end() || !platforms->is_object()) return nullptr;
  const auto package = platforms->find(platform);
  return package != platforms->end() && package->is_object() ? &*package : nullptr;
}

}  // namespace

std::string_view update_platform() {
#if defined(_WIN32)
  return "windows-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-x86_64";
#endif
}

Result<std::optional<AvailableUpdate>> read_update_feed(std::string_view feed, std::string_view running,
                                                        std::string_view platform) {
  const auto json = parse_strict_json<Json>(feed);
  if (!json) return fail(fmt::format("The update feed is not JSON: {}", json.error()));
  if (!json->is_object()) return fail("The update feed is not a JSON object.");
  auto version = required_text(*json, "version", "update feed");
  if (!version) return fail(std::move(version.error()));
  const auto offered = parse_release_version(*version);
  const auto own = parse_release_version(running);
  if (!offered || !own) {
    return fail(fmt::format("The update feed's version \"{}\" cannot be compared with this launcher's {}.",
                            *version, running));
  }
  // Numeric comparison: feed "1.10.0" against running "1.2.0" is (1,10,0) > (1,2,0), an update,
  // where comparing the text would say otherwise. An older or equal offer returns before the
  // package is looked at, so it needs no entry for this platform.
  if (*offered <= *own) return std::nullopt;

  AvailableUpdate update{.summary = {.version = std::move(*version)}};
  // Each field gets the text or stays empty; a non-text value fails the whole feed.
  for (auto [key, field] : {std::pair{"notes", &update.summary.notes}, {"date", &update.summary.date}}) {
    auto text = optional_text(*json, key, "update feed");
    if (!text) return fail(std::move(text.error()));
    *field = std::move(*text);
  }
  const Json* package = package_entry(*json, platform);
  // A newer version without a package for this platform is an error, not "no update".
  if (package == nullptr) {
    return fail(
        fmt::format("The update feed offers {} without a package for {}.", update.summary.version, platform));
  }
  const auto what = fmt::format("update feed's package for {}", platform);
  auto url = required_text(*package, "url", what);
  if (!url) return fail(std::move(url.error()));
  auto signature = required_text(*package, "signature", what);
  if (!signature) return fail(std::move(signature.error()));
  update.package_url = std::move(*url);
  update.signature = std::move(*signature);
  return update;
}

}  // namespace korvash::framework
