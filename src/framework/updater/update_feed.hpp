#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash::framework {

// The launcher's update feed, a JSON object on the community web service:
//   {"version": "1.2.0", "notes"?: text, "date"?: text,
//    "platforms": {"linux-x86_64": {"url": package address, "signature": minisign signature file text}}}
// `version` is the newest release; each platform names its package and the signature over it.

// What the page learns of an update.
struct UpdateSummary {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
};

// An update this launcher can install: the newest release, newer than its own, for its platform.
struct AvailableUpdate {
  UpdateSummary summary;
  std::string package_url;
  std::string signature;  // the text of the package's minisign signature file
};

// The platform whose package this build installs, as the feed names it.
std::string_view update_platform();

// Reads the feed's text for a launcher of version `running` on `platform`: the update when the feed's
// version is newer, none when it is the same or older. A feed that cannot be read, a version that
// cannot be compared with the running one, or a newer release without a package for `platform` fails.
Result<std::optional<AvailableUpdate>> read_update_feed(std::string_view feed, std::string_view running,
                                                        std::string_view platform);

}  // namespace korvash::framework
