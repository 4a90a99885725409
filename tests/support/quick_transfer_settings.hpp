#pragma once

#include <chrono>

#include "utils/transfer_settings.hpp"

namespace korvash::testing {

// Limits short enough that a test sees a stalled transfer end after about a second.
inline TransferSettings quick_transfer_settings() {
  return TransferSettings{.connect_timeout = std::chrono::milliseconds(500),
                          .stall_bytes_per_second = 1024,
                          .stall_time = std::chrono::seconds(1)};
}

}  // namespace korvash::testing
