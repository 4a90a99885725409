#include "app_profile/k7/korvash_profile.hpp"

namespace korvash::k7 {

Result<PatchResult> KorvashProfile::patch_update(framework::AppHandle&, const std::string&,
                                                 const std::atomic<bool>&) const {
  return fail("Updating game files is not available yet.");
}

}  // namespace korvash::k7
