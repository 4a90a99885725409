#include "app_profile/k7/korvash_profile.hpp"

#include <cstdio>
#include <string>

namespace korvash::k7 {

void KorvashProfile::log(std::string_view message) const {
  std::string line(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace korvash::k7
