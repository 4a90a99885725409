#pragma once

#include "core/state.hpp"
#include "platform/result.hpp"

namespace korvash {

// Whether the player has chosen an install location.
Result<bool> is_initialized(const State& state);

}  // namespace korvash
