#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "framework/app_config.hpp"

namespace korvash::framework {

// Which addresses the page may reach through the framework's HTTP call. An https entry admits https on
// its host, and on every sub-domain of it when the entry says so, at the entry's port. A plain http
// entry counts only for a loopback host (a stand-in on this machine) and admits http on exactly that
// host and port. No address with a user name or password is admitted. Addresses are compared as
// libcurl's URL parser reads them, which is how they are then requested.
class HttpScope {
 public:
  explicit HttpScope(std::span<const HttpScopeEntry> entries);
  // Every https address, and http on a loopback host: for downloads whose content is trusted by a
  // signature rather than by where it comes from.
  static HttpScope any_secure_host();

  // The address to request, or why it is refused, naming it.
  Result<std::string> admit(std::string_view url) const;

 private:
  struct Origin {
    std::string scheme;
    std::string host;
    long port;
    bool sub_domains;
  };

  HttpScope() = default;

  std::vector<Origin> origins_;
  bool any_secure_host_ = false;
};

}  // namespace korvash::framework
