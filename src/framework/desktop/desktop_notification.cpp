/*
 * Sends desktop notifications over the session bus to the freedesktop Notifications server, as one
 * asynchronous chain per notification. GetCapabilities decides whether the body is escaped, Notify
 * shows it, and the id it returns keys the click callback in clicks_. The ActionInvoked signal
 * runs that callback for the default action, and NotificationClosed forgets it. The pending
 * notification travels as a heap pointer through each call's user data, and one process-wide
 * instance holds the connection and the map.
 */
#include "framework/desktop/desktop_notification.hpp"

#include <gio/gio.h>

#include <map>
#include <memory>
#include <string_view>

#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

// The server's bus name also serves as its interface name in every call and signal subscription.
constexpr const char* kServer = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// No error is collected: a failed call yields a null reply, which callers read as no capabilities
// or no shown notification.
platform::GVariantPtr finish_call(GObject* connection, GAsyncResult* result) {
  return platform::GVariantPtr(g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, nullptr));
}

bool reads_body_markup(const platform::GVariantPtr& capabilities) {
  // With no reply, markup is taken as unread, so the body goes out unescaped.
  if (!capabilities) return false;
  GVariantIter* names = nullptr;
  g_variant_get(capabilities.get(), "(as)", &names);
  bool found = false;
  const char* name = nullptr;
  while (g_variant_iter_loop(names, "&s", &name)) found = found || std::string_view(name) == "body-markup";
  g_variant_iter_free(names);
  return found;
}

// A summary is plain text to every server. A body is markup to a server that reads markup, so it is
// escaped for that one only; another shows it as it comes.
std::string body_as_written(const std::string& text, bool markup) {
  // For a server that reads markup, "a < b" is sent as "a &lt; b".
  if (!markup) return text;
  platform::GCharPtr escaped(g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size())));
  return escaped.get();
}

// The notifications of the process, asked for one call after another, never waited for. Their clicks
// come back as signals of the server.
class NotificationClient {
 public:
  static NotificationClient& instance() {
    static NotificationClient client;
    return client;
  }

  void show(DesktopNotification notification) {
    // Without a session bus nothing is sent, and on_clicked is dropped with the notification.
    if (!connection_) return;
    // The server's capabilities are asked each time: another server may have taken the name since.
    g_dbus_connection_call(connection_.get(), kServer, kPath, kServer, "GetCapabilities", nullptr,
                           G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &on_capabilities,
                           new DesktopNotification(std::move(notification)));
  }

 private:
  NotificationClient() : connection_(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    // The subscriptions keep `this` as user data and are never removed; the instance is a
    // function-local static, so it lives until the process ends.
    if (!connection_) return;
    g_dbus_connection_signal_subscribe(connection_.get(), kServer, kServer, "ActionInvoked", kPath, nullptr,
                                       G_DBUS_SIGNAL_FLAGS_NONE, &on_action_invoked, this, nullptr);
    g_dbus_connection_signal_subscribe(connection_.get(), kServer, kServer, "NotificationClosed", kPath,
                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &on_closed, this, nullptr);
  }

  static void on_capabilities(GObject* connection, GAsyncResult* result, gpointer pending) {
    // Takes back the notification that show handed over, so it is freed on every path.
    std::unique_ptr<DesktopNotification> notification(static_cast<DesktopNotification*>(pending));
    const bool markup = reads_body_markup(finish_call(connection, result));
    instance().notify(std::move(notification), markup);
  }

  void notify(std::unique_ptr<DesktopNotification> notification, bool markup) {
    // Notify's arguments, in order: the app name, 0 to replace nothing, no icon, the summary, the
    // body, the actions as key and label pairs, no hints, and -1 for the server's default expiry.
    const char* actions[] = {"default", "Open"};
    GVariant* parameters = g_variant_new(
        "(susss@as@a{sv}i)", notification->app_name.c_str(), 0U, "", notification->title.c_str(),
        body_as_written(notification->body, markup).c_str(), g_variant_new_strv(actions, 2),
        g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0), -1);
    // The notification's ownership passes to on_shown through the user data.
    g_dbus_connection_call(connection_.get(), kServer, kPath, kServer, "Notify", parameters,
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &on_shown,
                           notification.release());
  }

  static void on_shown(GObject* connection, GAsyncResult* result, gpointer pending) {
    std::unique_ptr<DesktopNotification> notification(static_cast<DesktopNotification*>(pending));
    const auto reply = finish_call(connection, result);
    // A failed Notify gives no id; the notification and its callback are freed on return.
    if (!reply) return;
    guint32 id = 0;
    g_variant_get(reply.get(), "(u)", &id);
    // The server's id keys the callback, overwriting any entry already under that id.
    instance().clicks_[id] = std::move(notification->on_clicked);
  }

  static void on_action_invoked(GDBusConnection*, const char*, const char*, const char*, const char*,
                                GVariant* parameters, gpointer client) {
    guint32 id = 0;
    const char* action = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &action);
    auto& clicks = static_cast<NotificationClient*>(client)->clicks_;
    const auto found = clicks.find(id);
    // Ids not in the map and any action other than "default" are ignored.
    if (found == clicks.end() || std::string_view(action) != "default") return;
    // A copy: the click may show another notification, which changes the map.
    const auto clicked = found->second;
    if (clicked) clicked();
  }

  static void on_closed(GDBusConnection*, const char*, const char*, const char*, const char*,
                        GVariant* parameters, gpointer client) {
    guint32 id = 0;
    guint32 reason = 0;
    // Every close, whatever its reason, forgets the callback, so a later click signal for that id
    // finds nothing.
    g_variant_get(parameters, "(uu)", &id, &reason);
    static_cast<NotificationClient*>(client)->clicks_.erase(id);
  }

  platform::GObjectPtr<GDBusConnection> connection_;
  std::map<guint32, std::function<void()>> clicks_;
};

}  // namespace

void show_desktop_notification(DesktopNotification notification) {
  // Every call goes through the one instance, which is created and connects on first use.
  NotificationClient::instance().show(std::move(notification));
}

}  // namespace korvash::framework
