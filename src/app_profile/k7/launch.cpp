#include "app_profile/k7/korvash_profile.hpp"

namespace korvash::k7 {

// The callback is dropped without being run, as for any start that fails.
Result<> KorvashProfile::launch(const std::string&, GameExitCallback) const {
  return fail("Launching the game is not available yet.");
}

}  // namespace korvash::k7
