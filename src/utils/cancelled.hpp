#pragma once

namespace korvash {

// The rejection of a run that the player cancelled: the page compares the text with its own copy, so it
// can tell a cancel from a failure.
inline constexpr const char* kCancelled = "CANCELLED";

}  // namespace korvash
