/*
 * A function-local static holds the settings in use; each ScopedTransferSettings swaps in its own
 * and restores the earlier ones when destroyed, so nested scopes must end in reverse order.
 */
#include "utils/transfer_settings.hpp"

#include <utility>

namespace korvash {
namespace {

TransferSettings& current_settings() {
  static TransferSettings settings;
  return settings;
}

}  // namespace

const TransferSettings& transfer_settings() {
  return current_settings();
}

ScopedTransferSettings::ScopedTransferSettings(TransferSettings replacement) : previous_(current_settings()) {
  current_settings() = std::move(replacement);
}

ScopedTransferSettings::~ScopedTransferSettings() {
  current_settings() = std::move(previous_);
}

}  // namespace korvash
