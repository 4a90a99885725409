#pragma once

#include <atomic>

namespace korvash {

// The tray's Notifications item: on at start.
inline std::atomic<bool> NOTIFICATIONS_ENABLED{true};

// Set while the launcher installs its own update, so that closing the window really closes it; never
// cleared.
inline std::atomic<bool> UPDATING_LAUNCHER{false};

}  // namespace korvash
