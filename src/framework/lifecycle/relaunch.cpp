#include "framework/lifecycle/relaunch.hpp"

#include <fmt/format.h>
#include <glib.h>
#include <unistd.h>

#include <filesystem>

#include "framework/framework_calls.hpp"

namespace korvash::framework {
namespace {

constexpr std::string_view own_program = "/proc/self/exe";
// What the kernel adds to the name of a program file that was removed or replaced while it runs.
constexpr std::string_view removed_mark = " (deleted)";

}  // namespace

std::string program_file(std::string_view link_target) {
  if (link_target.ends_with(removed_mark)) {
    const std::string path(link_target.substr(0, link_target.size() - removed_mark.size()));
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::string(own_program);
}

Result<ProgramStart> this_program_start() {
  std::error_code error;
  const auto target = std::filesystem::read_symlink(own_program, error);
  if (error) return fail(fmt::format("Cannot find the launcher's program file: {}", error.message()));
  char* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents("/proc/self/cmdline", &contents, &length, nullptr) || length == 0) {
    g_free(contents);
    return fail("Cannot read the launcher's command line.");
  }
  const std::string text(contents, length);
  g_free(contents);
  ProgramStart start{.program = program_file(target.native()), .arguments = {}};
  // Each argument ends with a NUL byte.
  for (std::size_t begin = 0; begin < text.size();) {
    const auto end = text.find('\0', begin);
    start.arguments.push_back(text.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return start;
}

Result<> start_program(const ProgramStart& start) {
  // The file first, then the command line with the name the program was called by.
  std::vector<char*> argv{const_cast<char*>(start.program.c_str())};
  for (const auto& argument : start.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  GError* error = nullptr;
  // GLib closes every other descriptor in the child and detaches it, so it outlives this process
  // without becoming its zombie.
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_FILE_AND_ARGV_ZERO, nullptr, nullptr, nullptr,
                     &error)) {
    auto failed = fail(fmt::format("Cannot start the launcher again: {}", error->message));
    g_error_free(error);
    return failed;
  }
  return {};
}

void app_relaunch(const FrameworkCallContext& context, const nlohmann::json&, ReplyHandle reply) {
  auto start = this_program_start();
  if (!start) {
    reply.send(rejection(start.error()));
    return;
  }
  // After an update the new version starts, not this one.
  if (auto installed = context.updater.installed_program()) start->program = installed->string();
  // The answer goes out before the end, which the user-interface thread runs after it.
  reply.send(nullptr);
  context.relaunch(std::move(*start));
}

}  // namespace korvash::framework
