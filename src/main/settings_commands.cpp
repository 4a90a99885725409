/*
 * Reports the settings' initialized flag, read under the lock.
 */
#include "main/settings_commands.hpp"

namespace korvash {

Result<bool> is_initialized(const State& state) { return state.read()->settings.initialized; }

}  // namespace korvash
