#pragma once

#include "base/result.hpp"
#include "core/state.hpp"

namespace korvash {

// Whether the player has chosen an install location.
Result<bool> is_initialized(const State& state);

}  // namespace korvash
