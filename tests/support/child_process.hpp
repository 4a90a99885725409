#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace korvash::testing {

namespace detail {

inline std::vector<char*> argv_of(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

// Starts `arguments` (looked up on the PATH, no shell) with its standard output, and with `with_stderr` its
// standard error too, going into a new pipe; gives the pid and the pipe's reading end.
inline std::pair<pid_t, int> spawn_with_output(std::vector<std::string> arguments, bool with_stderr) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  if (with_stderr) posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  pid_t pid = -1;
  auto argv = argv_of(arguments);
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  return {pid, pipe_ends[0]};
}

}  // namespace detail

struct ProgramRun {
  int exit_code = -1;  // -1 when it could not start or did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs a program to its end and collects what it wrote.
inline ProgramRun run_program(std::vector<std::string> arguments) {
  auto [pid, output_fd] = detail::spawn_with_output(std::move(arguments), true);
  ProgramRun run;
  if (output_fd < 0) return run;
  char buffer[4096];
  for (ssize_t count; (count = ::read(output_fd, buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(output_fd);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

// A program that runs beside the test, such as a server; its standard output is read line by line,
// and it is ended by its pid when the object goes.
class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> arguments) {
    std::tie(pid_, output_fd_) = detail::spawn_with_output(std::move(arguments), false);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    // Closed first: a program still writing into a full pipe that nobody reads would never end.
    if (output_fd_ >= 0) ::close(output_fd_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }

  // The next line of its standard output without the line break; empty at the end of the output.
  std::string read_line() {
    std::string line;
    char c = 0;
    while (::read(output_fd_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }

 private:
  pid_t pid_ = -1;
  int output_fd_ = -1;
};

}  // namespace korvash::testing
