#pragma once

#include <string_view>

namespace korvash::k7 {

// The minisign public key that signatures of game downloads are checked with, as its public-key file
// holds it; set when the launcher is built. Empty: downloads are installed without a check.
extern const std::string_view PUB_KEY;

}  // namespace korvash::k7
