#include "app_profile/k7/korvash_profile.hpp"

namespace korvash::k7 {

Result<> KorvashProfile::download_and_install(framework::AppHandle&, const std::vector<std::string>&,
                                              const std::vector<std::string>&,
                                              const std::atomic<bool>&) const {
  return fail("Installing is not available yet.");
}

}  // namespace korvash::k7
