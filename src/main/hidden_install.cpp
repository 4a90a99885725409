/*
 * Runs an installer hidden through the system process launcher for the hidden-install start mode.
 */
#include "main/hidden_install.hpp"

#include "platform/process_launcher.hpp"

namespace korvash {

int hidden_install(const std::string& installer_path, const std::string& argument_text) {
  const auto exit_code = platform::system_process_launcher().run_hidden(installer_path, argument_text);
  return exit_code ? static_cast<int>(*exit_code) : 1;
}

}  // namespace korvash
