#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/result.hpp"
#include "utils/http_transfer.hpp"

namespace korvash::k7 {

inline constexpr const char* kCancelled = "CANCELLED";

// The answer for one file of a patch run when the run goes on.
struct PatchFileDownload {
  long status = 0;

  // The body is in the temporary file. Otherwise the server answered 4xx and nothing was written.
  bool stored() const { return status >= 200 && status <= 299; }
};

// GETs one file of a patch run through the run's session and streams a 2xx body into `temp_file`,
// calling `on_received` with the bytes written so far after every piece. A set `cancel` ends the body at
// the next piece, or while it stalls, and removes the temporary file. A failure that is no cancel leaves
// what was written.
Result<PatchFileDownload> download_patch_file(HttpSession& session, const std::string& url,
                                              const std::filesystem::path& temp_file,
                                              const std::atomic<bool>& cancel,
                                              const std::function<void(std::uint64_t)>& on_received);

}  // namespace korvash::k7
