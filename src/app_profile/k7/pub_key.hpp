#pragma once

#include <string_view>

namespace korvash::k7 {

// The minisign public key that signatures of game downloads are checked with, as its public-key file
// holds it; set when the launcher is built. Empty: unsigned downloads install as they are, and signed
// ones are refused, since their signature cannot be checked.
extern const std::string_view PUB_KEY;

}  // namespace korvash::k7
