/*
 * Signs a file by running the minisign program as a child process, with no shell in between, and
 * waiting for it. posix_spawnp looks up minisign on PATH, and the child inherits the environment
 * and the open descriptors, including the terminal for a password prompt. The child's exit status
 * decides success.
 */
#include "minisign_signer.hpp"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "edition_layout.hpp"
#include "platform/os_error.hpp"

extern char** environ;

namespace korvash::dist {

Result<> sign_with_minisign(const std::filesystem::path& secret_key, const std::filesystem::path& file) {
  // An argument vector, no shell: the paths reach the program as they are.
  std::vector<std::string> arguments = {
      "minisign", "-S",          "-s", secret_key.string(),
      "-m",       file.string(), "-x", file.string() + std::string(signature_suffix)};
  // argv points into the strings of `arguments`, which stay alive through the spawn; the trailing
  // null pointer ends the vector as exec requires.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  if (const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
    return fail(fmt::format("Failed to start minisign to sign `{}`.\n{}", file.string(),
                            platform::os_error_text(error)));
  }
  int status = 0;
  // Waits again when a signal interrupts waitpid; any other error fails.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return fail(fmt::format("Failed to wait for minisign.\n{}", platform::last_os_error_text()));
  }
  // A child ended by a signal counts as a failure, just like a nonzero exit.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return fail(fmt::format("minisign could not sign `{}`.", file.string()));
  }
  return {};
}

}  // namespace korvash::dist
