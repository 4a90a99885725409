#include "framework/application.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <spdlog/spdlog.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/bridge/bridge.hpp"
#include "framework/bridge/main_thread.hpp"
#include "framework/desktop/secret_store.hpp"
#include "framework/framework_calls.hpp"
#include "framework/gtk_app_handle.hpp"
#include "framework/http/http_client.hpp"
#include "framework/lifecycle/event_loop.hpp"
#include "framework/lifecycle/file_logger.hpp"
#include "framework/lifecycle/relaunch.hpp"
#include "framework/lifecycle/runtime_folder.hpp"
#include "framework/lifecycle/single_instance.hpp"
#include "framework/lifecycle/startup_trace.hpp"
#include "framework/scheme/app_scheme.hpp"
#include "framework/tray/tray.hpp"
#include "framework/updater/updater.hpp"
#include "framework/window/automation.hpp"
#include "framework/window/main_window.hpp"
#include "platform/known_folders.hpp"
#include "platform/linux/glib_ptr.hpp"
#include "platform/utf8_file_names.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;

// The program's handlers run inside GTK's signal emission, which an exception must not cross.
template <class Action>
void guarded(std::string_view what, Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    spdlog::error("{} failed: {}", what, error.what());
  }
}

// When the web process gives its memory back. By default WebKit sets its limit from the machine's
// memory, so on most machines it never acts: a page that once held a long catalogue, or many pictures,
// keeps that peak for as long as the launcher runs in the tray. Over a third of 200 MB the process frees
// its caches and collects now and then, over half it does so at once. It is never ended for its memory.
struct MemoryPressure {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();

  MemoryPressure() {
    webkit_memory_pressure_settings_set_memory_limit(settings, 200);
    webkit_memory_pressure_settings_set_conservative_threshold(settings, 0.33);
    webkit_memory_pressure_settings_set_strict_threshold(settings, 0.5);
    webkit_memory_pressure_settings_set_kill_threshold(settings, 0);
    webkit_memory_pressure_settings_set_poll_interval(settings, 10);
  }
  MemoryPressure(const MemoryPressure&) = delete;
  MemoryPressure& operator=(const MemoryPressure&) = delete;
  ~MemoryPressure() { webkit_memory_pressure_settings_free(settings); }
};

// Web storage of the page (its local storage above all) lives in the program's data folder.
platform::GObjectPtr<WebKitWebContext> new_web_context(std::string_view app_id) {
  auto data = platform::local_app_data_dir();
  const std::string folder = data ? (*data / app_id / "webview").string() : std::string();
  MemoryPressure pressure;
  platform::GObjectPtr<WebKitWebsiteDataManager> storage(
      webkit_website_data_manager_new("base-data-directory", data ? folder.c_str() : nullptr, nullptr));
  platform::GObjectPtr<WebKitWebContext> context(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", storage.get(),
                                      "memory-pressure-settings", pressure.settings, nullptr)));
  // The pages come from memory: a disk cache would only copy them.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

// The running program's file, every link on its way resolved: what tells the installation it runs from.
fs::path running_program_file() {
  std::error_code error;
  auto program = fs::canonical("/proc/self/exe", error);
  return error ? fs::path() : program;
}

class Application {
 public:
  Application(const AppConfig& config, Handlers handlers, RunOptions options, const fs::path& runtime_folder);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  int run();
  void exit(int code) { loop_.quit(code); }
  void on_second_instance();
  // How to start the program again once this instance is gone, when the page asked for that.
  std::optional<ProgramStart> take_relaunch() { return std::exchange(relaunch_, std::nullopt); }

 private:
  void route(BridgeMessage message, ReplyHandle reply);
  bool on_close_requested();
  void on_tray_item(std::string_view id);
  void on_tray_click(TrayClick click);
  void relaunch(ProgramStart start);

  const AppConfig& config_;
  Handlers handlers_;
  std::shared_ptr<MainThread> main_thread_ = std::make_shared<MainThread>();
  EventLoop loop_;
  std::shared_ptr<GtkAppHandle> handle_ = std::make_shared<GtkAppHandle>(main_thread_);
  platform::GObjectPtr<WebKitWebContext> context_;
  platform::GObjectPtr<WebKitUserContentManager> content_;
  std::unique_ptr<Bridge> bridge_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Tray> tray_;
  HttpClient http_{HttpScope(config_.http_scope)};
  SecretStore secrets_;
  Updater updater_;
  std::optional<ProgramStart> relaunch_;
  const bool trace_startup_ = startup_trace_requested();
};

Application::Application(const AppConfig& config, Handlers handlers, RunOptions options,
                         const fs::path& runtime_folder)
    : config_(config),
      handlers_(std::move(handlers)),
      context_(new_web_context(config.app_id)),
      secrets_(config.app_id, config.product_name),
      updater_(config.updater, config.version, running_program_file(), http_) {
  register_app_scheme(context_.get(), config_.front_end);
  if (options.automation) {
    allow_automation(context_.get(), config_.app_id, [this] { return window_ ? window_->view() : nullptr; });
  }
  content_.reset(webkit_user_content_manager_new());
  bridge_ = std::make_unique<Bridge>(
      content_.get(), main_thread_,
      [this](BridgeMessage message, ReplyHandle reply) { route(std::move(message), std::move(reply)); },
      config_.page_settings);
  window_ = std::make_unique<MainWindow>(
      config_.window, config_.window_icon_png, context_.get(), content_.get(), options.automation,
      MainWindowEvents{.close_requested = [this] { return on_close_requested(); },
                       .destroyed = [this] { loop_.quit(0); }});
  bridge_->attach(window_->view());
  if (trace_startup_) trace_first_paint(window_->view());
  tray_ = std::make_unique<Tray>(
      config_, runtime_folder, [this](std::string_view id) { on_tray_item(id); },
      [this](TrayClick click) { on_tray_click(click); });
  handle_->attach(
      Shell{.window = window_.get(), .tray = tray_.get(), .bridge = bridge_.get(), .loop = &loop_});
}

Application::~Application() {
  // Nothing queued for the user-interface thread may run against the parts taken down below.
  main_thread_->close();
  handle_->detach();
  tray_.reset();
  window_.reset();
  bridge_.reset();
}

int Application::run() {
  window_->show();
  window_->load(app_uri(config_.window.start_page));
  loop_.run();
  return loop_.exit_code();
}

void Application::on_second_instance() {
  if (handlers_.on_second_instance)
    guarded("The second-start handler", [&] { handlers_.on_second_instance(*handle_); });
}

bool Application::on_close_requested() {
  bool close = true;
  if (handlers_.on_window_event) {
    guarded("The window handler", [&] {
      close = handlers_.on_window_event(*handle_, config_.window.label, WindowEvent::close_requested);
    });
  }
  return close;
}

void Application::on_tray_item(std::string_view id) {
  if (handlers_.on_tray_menu_item)
    guarded("The tray handler", [&] { handlers_.on_tray_menu_item(*handle_, id); });
}

void Application::on_tray_click(TrayClick click) {
  if (handlers_.on_tray_click) guarded("The tray handler", [&] { handlers_.on_tray_click(*handle_, click); });
}

void Application::route(BridgeMessage message, ReplyHandle reply) {
  if (trace_startup_) reply = traced_reply(message.command, std::move(reply), main_thread_);
  if (is_framework_call(message.command)) {
    answer_framework_call({.window = window_->window(),
                           .config = config_,
                           .http = http_,
                           .secrets = secrets_,
                           .updater = updater_,
                           .relaunch = [this](ProgramStart start) { relaunch(std::move(start)); }},
                          message.command, message.args, std::move(reply));
    return;
  }
  if (!handlers_.on_invoke) return;  // the dropped handle rejects the call
  guarded("The command handler", [&] {
    handlers_.on_invoke(
        Invocation{std::move(message.command), std::move(message.args), handle_, std::move(reply)});
  });
}

// Ends the loop after the replies already on their way, like Quit. The new instance starts once this
// one has closed its window, its tray and its page's storage and has let go of the single-instance
// guard, so the two never share them.
void Application::relaunch(ProgramStart start) {
  relaunch_ = std::move(start);
  main_thread_->post([this] { loop_.quit(0); });
}

// The session's request to end (logout, a terminal's ^C, a test driver) ends the loop like Quit, so
// the tray icon and the socket are removed on the way out.
class ExitOnSignals {
 public:
  explicit ExitOnSignals(Application& application) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
      sources_.push_back(g_unix_signal_add(signal, &end, &application));
  }
  ExitOnSignals(const ExitOnSignals&) = delete;
  ExitOnSignals& operator=(const ExitOnSignals&) = delete;
  ~ExitOnSignals() {
    for (guint source : sources_) g_source_remove(source);
  }

 private:
  static gboolean end(gpointer application) {
    static_cast<Application*>(application)->exit(0);
    return G_SOURCE_CONTINUE;
  }

  std::vector<guint> sources_;
};

}  // namespace

Result<int> run_application(const AppConfig& config, Handlers handlers, RunOptions options) {
  auto folder = runtime_folder(config.app_id);
  if (!folder) return std::unexpected(folder.error());
  // Before any window or tray exists: a second start only hands over to the first.
  auto instance = SingleInstance::claim(*folder, config.app_id);
  if (!instance) return std::unexpected(instance.error());
  if (!*instance) return 0;

  install_file_logger(config.app_id, config.log_file_stem);
  spdlog::info("{} {} starting", config.product_name, config.version);
  g_set_prgname(config.app_id.c_str());
  g_set_application_name(config.product_name.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open display");
  // GTK's start took the user's locale; its character type may not be UTF-8.
  platform::use_utf8_file_names();
  // After GTK's start, which sets the class from the program name with a capital first letter.
  gdk_set_program_class(config.app_id.c_str());

  std::optional<ProgramStart> relaunch;
  int code = 0;
  {
    Application application(config, std::move(handlers), options, *folder);
    (*instance)->watch([&application] { application.on_second_instance(); });
    const ExitOnSignals polite_end(application);
    code = application.run();
    relaunch = application.take_relaunch();
  }
  if (relaunch) {
    // Let go of the guard first, so that the new instance is the first one.
    instance->reset();
    if (auto started = start_program(*relaunch); !started) spdlog::error("{}", started.error());
  }
  return code;
}

}  // namespace korvash::framework
