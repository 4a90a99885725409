#pragma once

#include <chrono>
#include <filesystem>

namespace korvash {

// What every HTTP transfer of the core runs under. The defaults are the launcher's own; tests shorten
// the limits and trust a certificate of their own.
struct TransferSettings {
  // For reaching the server, the TLS handshake included.
  std::chrono::milliseconds connect_timeout = std::chrono::seconds(30);
  // A transfer that moves fewer than `stall_bytes_per_second` bytes a second for `stall_time`, waiting
  // for the answer included, has stalled and ends: a server that stops sending must not hold a download,
  // and the player's queue behind it, for ever.
  long stall_bytes_per_second = 1024;
  std::chrono::seconds stall_time{30};
  // A file of certificates trusted in place of the system's store; empty: the system's store.
  std::filesystem::path trusted_certificates;
};

// The settings in use: the defaults, unless a test has put others in place.
const TransferSettings& transfer_settings();

// Puts other settings in place for its lifetime, for the transfers that start meanwhile.
class ScopedTransferSettings {
 public:
  explicit ScopedTransferSettings(TransferSettings replacement);
  ScopedTransferSettings(const ScopedTransferSettings&) = delete;
  ScopedTransferSettings& operator=(const ScopedTransferSettings&) = delete;
  ~ScopedTransferSettings();

 private:
  TransferSettings previous_;
};

}  // namespace korvash
