#include "main/dispatcher_commands.hpp"

#include "main/shell_flags.hpp"
#include "platform/os_name.hpp"

namespace korvash {

Result<std::string> get_os() { return std::string(platform::os_name()); }

Result<> set_updating_launcher() {
  UPDATING_LAUNCHER.store(true, std::memory_order_seq_cst);
  return {};
}

}  // namespace korvash
