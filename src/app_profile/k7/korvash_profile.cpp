/*
 * Sends each profile log message to spdlog's default logger at info level.
 */
#include "app_profile/k7/korvash_profile.hpp"

#include <spdlog/spdlog.h>

namespace korvash::k7 {

void KorvashProfile::log(std::string_view message) const {
  spdlog::info("{}", message);
}

}  // namespace korvash::k7
