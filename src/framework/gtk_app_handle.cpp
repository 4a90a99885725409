/*
 * Implements the application handle over the GTK shell that is attached to it. Events and
 * notifications are posted to the user-interface thread, and each post captures a shared pointer
 * so that the handle outlives it. Window and tray calls run directly and fail with a message once
 * the part they need is detached or closed. exit asks the event loop to quit with the code and
 * does nothing without a loop.
 */
#include "framework/gtk_app_handle.hpp"

#include "framework/desktop/desktop_notification.hpp"

namespace korvash::framework {

void GtkAppHandle::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  // Encoded on the caller's thread; only the delivery waits for the user-interface thread.
  main_thread_->post([self = shared_from_this(), page = page_event(event, payload)]() mutable {
    // The bridge is checked on the user-interface thread at delivery, since detach may have
    // cleared it between posting and running.
    if (self->shell_.bridge != nullptr) self->shell_.bridge->deliver_event(std::move(page));
  });
}

// The returned result only covers posting the work. Whether the server shows the notification is
// decided later, on the user-interface thread.
Result<> GtkAppHandle::show_notification(std::string_view title, std::string_view body,
                                         std::function<void(AppHandle&)> on_activated) {
  // Handed to the server from the user-interface thread, which hears its answers and the clicks.
  main_thread_->post([self = shared_from_this(), title = std::string(title), body = std::string(body),
                      on_activated = std::move(on_activated)]() mutable {
    show_desktop_notification(
        {.app_name = g_get_prgname() ? g_get_prgname() : "",
         .title = std::move(title),
         .body = std::move(body),
         .on_clicked = [self, on_activated = std::move(on_activated)] { on_activated(*self); }});
  });
  return {};
}

GtkWindow* GtkAppHandle::window() const {
  return shell_.window != nullptr ? shell_.window->window() : nullptr;
}

// Each window call goes through this check for a live window, so a closed window gives the same
// failure text for every call.
Result<> GtkAppHandle::on_window(void (*action)(GtkWindow*)) {
  GtkWindow* shown = window();
  if (shown == nullptr) return fail("The main window is closed.");
  action(shown);
  return {};
}

Result<> GtkAppHandle::on_tray(const std::function<Result<>(Tray&)>& action) {
  if (shell_.tray == nullptr) return fail("The tray is closed.");
  return action(*shell_.tray);
}

Result<> GtkAppHandle::set_tray_item_enabled(std::string_view id, bool enabled) {
  return on_tray([&](Tray& tray) { return tray.set_enabled(id, enabled); });
}

Result<> GtkAppHandle::set_tray_item_checked(std::string_view id, bool checked) {
  return on_tray([&](Tray& tray) { return tray.set_checked(id, checked); });
}

Result<> GtkAppHandle::show_window() {
  return on_window([](GtkWindow* window) { gtk_widget_show(GTK_WIDGET(window)); });
}

Result<> GtkAppHandle::unminimize_window() {
  // gtk_window_deiconify and gtk_window_present already match the action's signature and are
  // passed directly.
  return on_window(gtk_window_deiconify);
}

Result<> GtkAppHandle::focus_window() {
  return on_window(gtk_window_present);
}

Result<> GtkAppHandle::hide_window() {
  return on_window([](GtkWindow* window) { gtk_widget_hide(GTK_WIDGET(window)); });
}

// False both when the window is gone and when it exists but is hidden.
bool GtkAppHandle::is_window_visible() {
  GtkWindow* shown = window();
  return shown != nullptr && gtk_widget_get_visible(GTK_WIDGET(shown));
}

void GtkAppHandle::exit(int code) {
  if (shell_.loop != nullptr) shell_.loop->quit(code);
}

}  // namespace korvash::framework
