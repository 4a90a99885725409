/*
 * Answers two commands from memory: the platform's name, and the flag marking a self-update.
 */
#include "main/dispatcher_commands.hpp"

#include "platform/os_name.hpp"

namespace korvash {

Result<std::string> get_os() {
  return std::string(platform::os_name());
}

Result<> set_updating_launcher(Services& services) {
  services.updating_launcher.store(true, std::memory_order_seq_cst);
  return {};
}

}  // namespace korvash
