#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "base/result.hpp"
#include "utils/http_transfer.hpp"

namespace korvash::k7 {

// The answer for one file of a patch run when the run goes on.
struct PatchFileDownload {
  long status = 0;
  // The body was longer than the manifest's size for the file, so it cannot be the listed file.
  bool oversized = false;

  // The body is in the temporary file. Otherwise the server answered 4xx, or sent too much, and nothing
  // is left of it.
  bool stored() const { return status >= 200 && status <= 299 && !oversized; }
};

// GETs one file of a patch run through the run's session and streams a 2xx body of at most `size` bytes
// into `temp_file`, calling `on_received` with the bytes written so far after every piece. A longer body
// stops at its first byte beyond `size`. A set `cancel` ends the body at the next piece, or while it
// stalls. No failure leaves the temporary file.
Result<PatchFileDownload> download_patch_file(HttpSession& session, const std::string& url,
                                              const std::filesystem::path& temp_file, std::uint64_t size,
                                              const std::atomic<bool>& cancel,
                                              const std::function<void(std::uint64_t)>& on_received);

}  // namespace korvash::k7
