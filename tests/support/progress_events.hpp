#pragma once

#include <vector>

#include "support/recording_app_handle.hpp"
#include "utils/progress_info.hpp"

namespace korvash::testing {

// The progress events the application was sent, in order, as values to compare.
inline std::vector<ProgressInfo> progress_of(const RecordingAppHandle& app) {
  std::vector<ProgressInfo> progress;
  for (const auto& payload : app.payloads(kProgressInfoEvent.name))
    progress.push_back(payload.get<ProgressInfo>());
  return progress;
}

}  // namespace korvash::testing
