#include "app_profile/k7/korvash_profile.hpp"

namespace korvash::k7 {

Result<> KorvashProfile::install_runtime_dependencies() const {
  return fail("Installing runtime prerequisites is not available yet.");
}

// The three checks cannot fail. Until they are built they answer false, "not installed", rather than
// claim a runtime that nobody looked for.
bool KorvashProfile::is_dotnet_installed() const {
  return false;
}
bool KorvashProfile::is_vcredist_installed() const {
  return false;
}
bool KorvashProfile::is_directx_installed() const {
  return false;
}

}  // namespace korvash::k7
