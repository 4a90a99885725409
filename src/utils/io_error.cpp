/*
 * Turns a file-system error code into the player's message. The error's text comes from the
 * platform for system and generic codes and from the category's own message otherwise. Refused
 * access and busy files also get a hint about likely causes.
 */
#include "utils/io_error.hpp"

#include <fmt/format.h>

#include <cerrno>

#include "platform/os_error.hpp"

namespace korvash {
namespace {

// Only these two categories hold errno or system values, so only they are compared with errno
// constants or handed to the platform's text.
bool is_os_error(const std::error_code& error) {
  return error.category() == std::system_category() || error.category() == std::generic_category();
}

// Access denied and sharing violation: what protected folders and locked files give.
bool is_blocked_access(const std::error_code& error) {
  if (!is_os_error(error)) return false;
  const int code = error.value();
  return code == EACCES || code == EPERM || code == EBUSY || code == ETXTBSY;
}

std::string error_text(const std::error_code& error) {
  return is_os_error(error) ? platform::os_error_text(error) : error.message();
}

}  // namespace

// Blocked access puts blank lines between the description, the error text and the hint; any other
// error is just the description and the text on two lines.
std::string io_error_message(std::string_view description, const std::error_code& error) {
  if (is_blocked_access(error)) {
    return fmt::format(
        "{}\n\n{}\n\nPossible causes:\n"
        "• Windows Controlled Folder Access (ransomware protection) is blocking writes\n"
        "• The folder is in a protected location (e.g. Program Files)\n"
        "• Another program has the file locked\n\n"
        "Try adding the Korvash Launcher to the Controlled Folder Access allow-list in Windows Security, or "
        "choose an install location under your user directory.",
        description, error_text(error));
  }
  return fmt::format("{}\n{}", description, error_text(error));
}

}  // namespace korvash
