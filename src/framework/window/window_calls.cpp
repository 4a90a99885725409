#include "framework/window/window_calls.hpp"

#include <gtk/gtk.h>

#include "framework/framework_calls.hpp"
#include "framework/window/main_window.hpp"

namespace korvash::framework {
namespace {

template <class Action>
ReplyValue with_window(const FrameworkCallContext& context, Action&& action) {
  if (context.window == nullptr) return rejection("The window is closed.");
  action(context.window);
  return nullptr;
}

// Whether the pointer that made the press still holds its button down.
bool still_held(GtkWindow* window, const ButtonPress& press) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (surface == nullptr || press.device == nullptr) return false;
  GdkModifierType state{};
  gdk_window_get_device_position(surface, press.device.get(), nullptr, nullptr, &state);
  return (state & (GDK_BUTTON1_MASK << (press.button - 1))) != 0;
}

}  // namespace

ReplyValue window_minimize(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, gtk_window_iconify);
}

ReplyValue window_hide(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, [](GtkWindow* window) { gtk_widget_hide(GTK_WIDGET(window)); });
}

ReplyValue window_close(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, gtk_window_close);
}

// The window system moves a window only for a press it delivered: X11 window managers check the
// press's time and position, Wayland compositors its serial, which GTK takes from the press itself.
// A press already let go asks for no move, which would otherwise follow the pointer until a click.
ReplyValue window_start_dragging(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, [](GtkWindow* window) {
    auto press = take_last_button_press(window);
    if (!press || press->button < 1 || press->button > 5 || !still_held(window, *press)) return;
    gtk_window_begin_move_drag(window, static_cast<int>(press->button), press->root_x, press->root_y,
                               press->time);
  });
}

ReplyValue window_maximize(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, gtk_window_maximize);
}

ReplyValue window_unmaximize(const FrameworkCallContext& context, const nlohmann::json&) {
  return with_window(context, gtk_window_unmaximize);
}

ReplyValue window_is_maximized(const FrameworkCallContext& context, const nlohmann::json&) {
  return context.window != nullptr && gtk_window_is_maximized(context.window);
}

ReplyValue window_is_visible(const FrameworkCallContext& context, const nlohmann::json&) {
  return context.window != nullptr && gtk_widget_get_visible(GTK_WIDGET(context.window));
}

}  // namespace korvash::framework
