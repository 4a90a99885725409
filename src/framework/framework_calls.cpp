#include "framework/framework_calls.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <optional>

#include "framework/http_fetch_call.hpp"

namespace korvash::framework {
namespace {

constexpr std::string_view prefix = "framework:";

using Reject = std::unexpected<nlohmann::json>;

ReplyValue with_window(const FrameworkCallContext& context, void (*action)(GtkWindow*)) {
  if (context.window == nullptr) return Reject("The window is closed.");
  action(context.window);
  return nullptr;
}

ReplyValue window_is_visible(const FrameworkCallContext& context, const nlohmann::json&) {
  return context.window != nullptr && gtk_widget_get_visible(GTK_WIDGET(context.window));
}

ReplyValue window_minimize(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, gtk_window_iconify);
}

ReplyValue window_toggle_maximize(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, [](GtkWindow* window) {
    if (gtk_window_is_maximized(window)) {
      gtk_window_unmaximize(window);
    } else {
      gtk_window_maximize(window);
    }
  });
}

ReplyValue window_hide(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, [](GtkWindow* window) { gtk_widget_hide(GTK_WIDGET(window)); });
}

// A close request, as from the window system: the program's window handler decides.
ReplyValue window_close(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, gtk_window_close);
}

// The page draws its own title bar and asks for the move while its primary button is down.
ReplyValue window_start_dragging(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, [](GtkWindow* window) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window)));
    GdkDevice* pointer = gdk_seat_get_pointer(seat);
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(window, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
  });
}

ReplyValue os_type(const FrameworkCallContext&, const nlohmann::json&) {
  return "Linux";
}

ReplyValue app_version(const FrameworkCallContext& context, const nlohmann::json&) {
  return context.config.version;
}

std::optional<spdlog::level::level_enum> log_level(const nlohmann::json& name) {
  constexpr std::array<std::pair<std::string_view, spdlog::level::level_enum>, 5> levels{{
      {"error", spdlog::level::err},
      {"warn", spdlog::level::warn},
      {"info", spdlog::level::info},
      {"debug", spdlog::level::debug},
      {"trace", spdlog::level::trace},
  }};
  if (!name.is_string()) return std::nullopt;
  auto found =
      std::ranges::find(levels, name.get_ref<const std::string&>(), &decltype(levels)::value_type::first);
  if (found == levels.end()) return std::nullopt;
  return found->second;
}

// The page's own records, in the same log as the program's.
ReplyValue log_write(const FrameworkCallContext&, const nlohmann::json& args) {
  auto level = log_level(args.value("level", nlohmann::json()));
  if (!level) return Reject("The log level must be one of error, warn, info, debug and trace.");
  auto message = args.find("message");
  if (message == args.end() || !message->is_string()) return Reject("The log message must be text.");
  spdlog::log(*level, "[page] {}", message->get_ref<const std::string&>());
  return nullptr;
}

void http_fetch(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply) {
  fetch_for_page(context.http, args, std::move(reply));
}

struct FrameworkCall {
  std::string_view name;
  ReplyValue (*answer)(const FrameworkCallContext&, const nlohmann::json&) = nullptr;
  // In place of `answer`, for a call whose reply comes later.
  void (*start)(const FrameworkCallContext&, const nlohmann::json&, ReplyHandle) = nullptr;
};

constexpr std::array framework_calls{
    FrameworkCall{"framework:window|is_visible", &window_is_visible},
    FrameworkCall{"framework:window|minimize", &window_minimize},
    FrameworkCall{"framework:window|toggle_maximize", &window_toggle_maximize},
    FrameworkCall{"framework:window|hide", &window_hide},
    FrameworkCall{"framework:window|close", &window_close},
    FrameworkCall{"framework:window|start_dragging", &window_start_dragging},
    FrameworkCall{"framework:os|type", &os_type},
    FrameworkCall{"framework:app|version", &app_version},
    FrameworkCall{"framework:log|write", &log_write},
    FrameworkCall{.name = "framework:http|fetch", .start = &http_fetch},
};

}  // namespace

bool is_framework_call(std::string_view command) {
  return command.starts_with(prefix);
}

void answer_framework_call(const FrameworkCallContext& context, std::string_view command,
                           const nlohmann::json& args, ReplyHandle reply) {
  auto found = std::ranges::find(framework_calls, command, &FrameworkCall::name);
  if (found == framework_calls.end()) return reply.send(Reject(fmt::format("command {} not found", command)));
  if (found->start != nullptr) return found->start(context, args, std::move(reply));
  reply.send(found->answer(context, args));
}

}  // namespace korvash::framework
