#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "framework/bridge/invocation.hpp"

namespace korvash::framework {

struct FrameworkCallContext;

// How to start this program again: the file to run and the command line it was started with, its
// first element the name it was called by.
struct ProgramStart {
  std::string program;
  std::vector<std::string> arguments;
};

// The file to run for the program file that /proc/self/exe names (`link_target`). A file replaced
// since the process started, as an update does, is run from its path so that the new version starts.
std::string program_file(std::string_view link_target);

// This process's program and command line.
Result<ProgramStart> this_program_start();

// Starts the program as a process of its own, without a shell, and does not wait for it.
Result<> start_program(const ProgramStart& start);

// framework:app|relaunch: answers, then ends the application, which starts the program again.
void app_relaunch(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);

}  // namespace korvash::framework
