// A stand-in for the game in the launch tests. It is started without arguments, so it reads what to do
// from "test_game.txt" in its working folder:
//   run     runs until it is killed
//   exit N  ends at once with exit code N
//   quit N  runs until a file "quit" appears in its working folder, then ends with exit code N, as a
//           player quitting would
//   child   starts a child that runs until it is killed, writes the child's id to "child.pid", then
//           runs until it is killed itself
// Every start first appends the game's process id to "starts.txt".
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

[[noreturn]] void run_until_killed() {
  for (;;) ::pause();
}

// Written whole under another name first, so a reader never sees half of it.
void write_file_whole(const std::string& name, long value) {
  const std::string partial = name + ".partial";
  std::ofstream(partial) << value << '\n';
  std::rename(partial.c_str(), name.c_str());
}

}  // namespace

int main() {
  std::string mode;
  int exit_code = 0;
  std::ifstream("test_game.txt") >> mode >> exit_code;
  std::ofstream("starts.txt", std::ios::app) << ::getpid() << '\n';

  if (mode == "exit") return exit_code;
  if (mode == "quit") {
    while (!std::filesystem::exists("quit")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return exit_code;
  }
  if (mode == "child") {
    const pid_t child = ::fork();
    if (child == 0) run_until_killed();
    write_file_whole("child.pid", child);
  }
  run_until_killed();
}
