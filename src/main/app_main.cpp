#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ranges>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "core/task_runtime.hpp"
#include "framework/application.hpp"
#include "main/app_config.hpp"
#include "main/dispatcher.hpp"
#include "main/hidden_install.hpp"
#include "main/serial_worker.hpp"
#include "main/service_urls.hpp"
#include "core/services.hpp"
#include "main/shell_handlers.hpp"
#include "platform/large_blocks.hpp"

namespace {

using korvash::AppHandle;

bool is_hidden_install(const std::vector<std::string_view>& args) {
  return args.size() >= 4 && args[1] == "--hidden-install";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  if (is_hidden_install(args)) return korvash::hidden_install(std::string(args[2]), std::string(args[3]));
  // Before anything starts: a launcher pointed at a wrong address says so and does nothing else.
  const auto services = korvash::service_urls_from_environment();
  if (!services) {
    fmt::print(stderr, "{}\n", services.error());
    return 2;
  }
  korvash::platform::return_large_blocks_when_freed();
  const auto options = args | std::views::drop(1);
  const bool automation = std::ranges::find(options, "--automation") != options.end();

  auto state = std::make_shared<korvash::State>();
  auto launcher_services = std::make_shared<korvash::Services>();
  korvash::TaskRuntime runtime;
  korvash::SerialWorker file_worker;
  korvash::Dispatcher dispatcher(state, launcher_services, runtime, file_worker);
  korvash::framework::Handlers handlers{
      .on_second_instance = korvash::on_second_instance,
      .on_tray_menu_item =
          [launcher_services](AppHandle& app, std::string_view id) {
            korvash::handle_tray_event(*launcher_services, app, id);
          },
      .on_tray_click = [](AppHandle& app,
                          korvash::framework::TrayClick click) { korvash::handle_tray_event(app, click); },
      .on_window_event =
          [launcher_services](AppHandle& app, std::string_view label, korvash::framework::WindowEvent event) {
            return korvash::handle_window_event(*launcher_services, app, label, event);
          },
      .on_invoke =
          [&dispatcher](korvash::framework::Invocation invocation) {
            dispatcher.handle_invoke(std::move(invocation));
          },
  };
  auto exit_code = korvash::framework::run_application(korvash::launcher_app_config(*services),
                                                       std::move(handlers), {.automation = automation});
  if (!exit_code) {
    fmt::print(stderr, "Running the application failed: {}\n", exit_code.error());
    return 1;
  }
  // The application has ended: the process ends now, without waiting for commands still running on
  // the task runtime (a download may take minutes). A file command that has started is let finish, so
  // no mod file is left half-copied; those still queued never start.
  file_worker.finish();
  spdlog::shutdown();
  std::fflush(nullptr);
  std::_Exit(*exit_code);
}
