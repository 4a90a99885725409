#include "platform/process_launcher.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ranges>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/windows_command_line.hpp"
#include "platform/known_folders.hpp"
#include "platform/linux/pidfd.hpp"
#include "platform/os_error.hpp"

extern char** environ;

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;

// A program ended by a signal exits with 128 and the signal's number, as shells report it.
constexpr std::uint32_t kSignalExitBase = 128;

struct SpawnOptions {
  bool own_session = false;        // a session of its own, with no controlling terminal
  bool without_display = false;    // no display variables, so it can show nothing on the desktop
  bool quiet = false;              // no input, and its output thrown away
  bool own_process_group = false;  // leads a group of its own, so it can be ended with all it started
  fs::path working_folder;         // empty: the launcher's
};

// The start-up of a child as the system would make it for a fresh program: no descriptor of ours, no
// signal ignored or blocked.
class SpawnSetup {
 public:
  explicit SpawnSetup(const SpawnOptions& options) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    if (options.quiet) {
      posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    if (!options.working_folder.empty()) {
      posix_spawn_file_actions_addchdir_np(&actions_, options.working_folder.c_str());
    }
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (options.own_session) flags |= POSIX_SPAWN_SETSID;
    if (options.own_process_group) {
      flags |= POSIX_SPAWN_SETPGROUP;
      posix_spawnattr_setpgroup(&attributes_, 0);
    }
    posix_spawnattr_setflags(&attributes_, flags);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

std::vector<char*> child_environment(bool without_display) {
  std::vector<char*> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (without_display && (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY="))) continue;
    entries.push_back(*entry);
  }
  entries.push_back(nullptr);
  return entries;
}

// The child's process id, or the system's error code when it could not be started.
std::expected<pid_t, int> spawn(const std::vector<std::string>& command, const SpawnOptions& options) {
  const SpawnSetup setup(options);
  std::vector<char*> arguments;
  for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  std::vector<char*> environment = child_environment(options.without_display);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, command.front().c_str(), setup.actions(), setup.attributes(),
                                arguments.data(), environment.data());
  if (error != 0) return std::unexpected(error);
  return pid;
}

// An exit code that cannot be read counts as 0.
std::uint32_t wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return kSignalExitBase + static_cast<std::uint32_t>(WTERMSIG(status));
  return 0;
}

std::optional<fs::path> find_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  for (const auto folder : std::views::split(std::string_view(path), ':')) {
    const std::string_view text(folder.begin(), folder.end());
    // An empty entry would mean the current folder; what runs must not depend on where we are.
    if (text.empty()) continue;
    auto candidate = fs::path(text) / name;
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// Windows programs begin with the bytes "MZ".
bool is_windows_program(const fs::path& program) {
  const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char header[2] = {};
  const bool windows = ::read(fd, header, sizeof header) == 2 && header[0] == 'M' && header[1] == 'Z';
  ::close(fd);
  return windows;
}

// The program with its arguments as the system starts them: a Windows program through Wine when Wine
// is there, else directly.
std::vector<std::string> command_line(const fs::path& program, std::string_view arguments) {
  std::vector<std::string> command;
  if (is_windows_program(program)) {
    if (auto wine = find_on_path("wine")) command.push_back(wine->string());
  }
  command.push_back(program.string());
  for (std::string& argument : split_windows_arguments(arguments)) command.push_back(std::move(argument));
  return command;
}

StartFailure start_failure(int code) {
  return {static_cast<std::uint32_t>(code), os_error_text(code)};
}

// The folder Wine keeps its Windows installation in.
std::optional<fs::path> wine_prefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix != nullptr && *prefix != '\0') return fs::path(prefix);
  auto home = home_dir();
  if (!home) return std::nullopt;
  return *home / ".wine";
}

class LinuxProcessLauncher final : public ProcessLauncher {
 public:
  // Nothing here asks for elevation: an elevated start is a plain one, and whether a window shows is
  // the program's own affair.
  ElevatedRunResult run_elevated(const fs::path& program, std::string_view parameters, WindowMode) override {
    const auto pid = spawn(command_line(program, parameters), {});
    if (!pid) return std::unexpected(static_cast<std::uint32_t>(pid.error()));
    return wait_for_exit(*pid);
  }

  std::optional<std::uint32_t> run_hidden(const fs::path& program, std::string_view arguments) override {
    const auto pid = spawn(command_line(program, arguments), {.own_session = true, .without_display = true});
    if (!pid) return std::nullopt;
    return wait_for_exit(*pid);
  }

  std::optional<std::uint32_t> run_registry_query(std::string_view key) override {
    // Without Wine there is no registry. Without its prefix nothing was ever installed there, and Wine
    // would build a whole new prefix just to answer.
    const auto wine = find_on_path("wine");
    const auto prefix = wine_prefix();
    std::error_code error;
    if (!wine || !prefix || !fs::is_directory(*prefix, error)) return std::nullopt;
    const auto pid = spawn({wine->string(), "reg", "query", std::string(key)}, {.quiet = true});
    if (!pid) return std::nullopt;
    return wait_for_exit(*pid);
  }

  std::optional<fs::path> system32_dir() override {
    auto prefix = wine_prefix();
    if (!prefix) return std::nullopt;
    // Wine keeps C:\Windows\System32 under these lower-case names.
    return *prefix / "drive_c" / "windows" / "system32";
  }

  std::expected<StartedProcess, StartFailure> start_game(const fs::path& program,
                                                         const fs::path& working_folder) override {
    // The child changes folder before it runs the program, so a relative path must not reach it.
    std::error_code error;
    const fs::path absolute = fs::absolute(program, error);
    if (error) return std::unexpected(start_failure(error.value()));
    const auto pid =
        spawn(command_line(absolute, ""), {.own_process_group = true, .working_folder = working_folder});
    if (!pid) return std::unexpected(start_failure(pid.error()));
    const int handle = linux_pidfd::open(*pid);
    if (handle < 0) {
      // A game nobody can watch must not run on.
      const int open_error = errno;
      ::kill(*pid, SIGKILL);
      wait_for_exit(*pid);
      return std::unexpected(start_failure(open_error));
    }
    return StartedProcess(static_cast<std::uint32_t>(*pid), handle);
  }

  // As for installers, an elevated start is a plain one.
  std::expected<StartedProcess, std::uint32_t> start_game_elevated(const fs::path& program,
                                                                   const fs::path& working_folder) override {
    auto started = start_game(program, working_folder);
    if (!started) return std::unexpected(started.error().code);
    return std::move(*started);
  }

  Result<> start_watcher(std::move_only_function<void()> body) override {
    try {
      std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
      return fail(os_error_text(error.code().value()));
    }
    return {};
  }
};

}  // namespace

ProcessLauncher& system_process_launcher() {
  static LinuxProcessLauncher launcher;
  return launcher;
}

}  // namespace korvash::platform
