#include "app_profile/k7/korvash_profile.hpp"

namespace korvash::k7 {

Result<> KorvashProfile::uninstall(const std::string&) const {
  return fail("Uninstalling is not available yet.");
}

}  // namespace korvash::k7
