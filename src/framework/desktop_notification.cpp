/*
 * Shows one desktop notification through libnotify. The library is initialized on first use under
 * the program's name, and both texts are escaped as markup. The click callback is moved to the
 * heap and tied to the notification's "default" action, and libnotify frees it through
 * delete_click. The notification object is released when the server reports it closed, or at once
 * if showing fails.
 */
#include "framework/desktop_notification.hpp"

#include <libnotify/notify.h>

#include <memory>
#include <string>

#include "framework/glib_ptr.hpp"

namespace korvash::framework {
namespace {

// The notification server reads markup, so a '<' or '&' in the title or body would otherwise be
// taken as markup. g_markup_escape_text returns a newly allocated string, which is copied here and
// then freed.
std::string escaped(std::string_view text) {
  gchar* markup = g_markup_escape_text(text.data(), static_cast<gssize>(text.size()));
  std::string result(markup);
  g_free(markup);
  return result;
}

// Handler for the "default" action; the user data is the heap-held callback made in
// show_desktop_notification.
void run_click(NotifyNotification*, char*, gpointer clicked) {
  (*static_cast<std::function<void()>*>(clicked))();
}

// Destroy notifier that libnotify calls when it drops the action, so the callback lives exactly as
// long as the action.
void delete_click(gpointer clicked) {
  delete static_cast<std::function<void()>*>(clicked);
}

// The notification lives until the server says it has closed.
void release_when_closed(NotifyNotification* notification, gpointer) {
  g_object_unref(notification);
}

}  // namespace

Result<> show_desktop_notification(std::string_view app_name, std::string_view title, std::string_view body,
                                   std::function<void()> on_clicked) {
  // Only the first call runs notify_init; later calls skip it because notify_is_initted is already
  // true.
  if (!notify_is_initted() && !notify_init(std::string(app_name).c_str())) {
    return fail("The desktop notification service could not be reached.");
  }
  NotifyNotification* notification =
      notify_notification_new(escaped(title).c_str(), escaped(body).c_str(), nullptr);
  notify_notification_set_app_name(notification, std::string(app_name).c_str());
  notify_notification_add_action(notification, "default", "Open", run_click,
                                 new std::function<void()>(std::move(on_clicked)), delete_click);
  g_signal_connect(notification, "closed", G_CALLBACK(release_when_closed), nullptr);

  GError* error = nullptr;
  // A notification that was never shown sends no "closed" signal, so its reference is dropped here
  // instead of in release_when_closed.
  if (!notify_notification_show(notification, &error)) {
    std::string why = error ? error->message : "unknown error";
    g_clear_error(&error);
    g_object_unref(notification);
    return fail("The notification could not be shown: " + why);
  }
  return {};
}

}  // namespace korvash::framework
