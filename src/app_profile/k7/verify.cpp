#include "app_profile/k7/korvash_profile.hpp"

namespace korvash::k7 {

Result<bool> KorvashProfile::verify_files(framework::AppHandle&, const std::string&) const {
  return fail("Verifying game files is not available yet.");
}

}  // namespace korvash::k7
