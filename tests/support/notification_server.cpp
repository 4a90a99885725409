// A stand-in desktop notification server for the end-to-end tests. It owns org.freedesktop.Notifications
// on the session bus and prints "ready" once it does, then one JSON line for every notification asked for
// ({"id", "app_name", "summary", "body", "actions"}) and for every one closed by its sender ({"closed"}).
// A test plays the player through the server's own interface, net.korvash.test.NotificationServer:
//   Click(u id)                  a click on the notification: ActionInvoked(id, "default"), then
//                                NotificationClosed(id, 2), as a server does when the player dismisses it so
//   SetCapabilities(as names)    what GetCapabilities answers from then on
#include <gio/gio.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "bus_stand_in.hpp"

namespace {

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kNotifications = "org.freedesktop.Notifications";
// Reasons sent with NotificationClosed: 2 when a Click dismisses the notification, 3 when its
// sender closes it through CloseNotification.
constexpr guint32 kDismissedByUser = 2;
constexpr guint32 kClosedBySender = 3;

// Both interfaces sit on the same object path, and on_method_call tells methods apart by name
// alone, not by interface.
constexpr const char* kInterfaces = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg direction="out" type="as"/></method>
    <method name="GetServerInformation">
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
      <arg direction="out" type="s"/><arg direction="out" type="s"/>
    </method>
    <method name="Notify">
      <arg direction="in" type="s"/><arg direction="in" type="u"/><arg direction="in" type="s"/>
      <arg direction="in" type="s"/><arg direction="in" type="s"/><arg direction="in" type="as"/>
      <arg direction="in" type="a{sv}"/><arg direction="in" type="i"/>
      <arg direction="out" type="u"/>
    </method>
    <method name="CloseNotification"><arg direction="in" type="u"/></method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="net.korvash.test.NotificationServer">
    <method name="Click"><arg direction="in" type="u"/></method>
    <method name="SetCapabilities"><arg direction="in" type="as"/></method>
  </interface>
</node>)";

using korvash::testing::print_line;

// The state shared by every call: what GetCapabilities answers, the ids not yet closed, and the
// counter behind new ids, which starts at 0, so the first new notification gets id 1.
struct Server {
  std::vector<std::string> capabilities{"actions", "body", "body-markup"};
  std::set<guint32> open;
  guint32 last_id = 0;
};

// A null destination broadcasts the signal, always under org.freedesktop.Notifications, even when
// a Click on the test interface causes it.
void emit(GDBusConnection* connection, const char* signal, GVariant* parameters) {
  g_dbus_connection_emit_signal(connection, nullptr, kPath, kNotifications, signal, parameters, nullptr);
}

// Only an id still open sends NotificationClosed, so a second close, or a close for an unknown id,
// sends nothing.
void close_notification(Server& server, GDBusConnection* connection, guint32 id, guint32 reason) {
  if (server.open.erase(id) > 0) emit(connection, "NotificationClosed", g_variant_new("(uu)", id, reason));
}

std::vector<std::string> strings_of(GVariant* array) {
  std::vector<std::string> strings;
  GVariantIter iter;
  g_variant_iter_init(&iter, array);
  // "&s" borrows each string from the array, so every one is copied into the vector.
  for (const char* text = nullptr; g_variant_iter_next(&iter, "&s", &text);) strings.emplace_back(text);
  return strings;
}

GVariant* string_array(const std::vector<std::string>& strings) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
  for (const auto& text : strings) g_variant_builder_add(&builder, "s", text.c_str());
  return g_variant_builder_end(&builder);
}

guint32 notify(Server& server, GVariant* parameters) {
  const char* app_name = nullptr;
  guint32 replaces = 0;
  const char* summary = nullptr;
  const char* body = nullptr;
  GVariant* actions = nullptr;
  // The null outputs skip app_icon, hints and timeout; "@as" hands back a new reference to the
  // actions array, released after printing.
  g_variant_get(parameters, "(&su&s&s&s@asa{sv}i)", &app_name, &replaces, nullptr, &summary, &body, &actions,
                nullptr, nullptr);
  // A non-zero replaces_id is reused as it stands and leaves the counter alone: after ids 1 and 2,
  // replacing 5 answers 5 and the next new id is 3.
  const guint32 id = replaces != 0 ? replaces : ++server.last_id;
  server.open.insert(id);
  print_line(nlohmann::json{{"id", id},
                            {"app_name", app_name},
                            {"summary", summary},
                            {"body", body},
                            {"actions", strings_of(actions)}}
                 .dump());
  g_variant_unref(actions);
  return id;
}

void on_method_call(GDBusConnection* connection, const char*, const char*, const char*, const char* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto& server = *static_cast<Server*>(data);
  const std::string name(method);
  // Stays null for methods with no out arguments, which then get an empty reply.
  GVariant* reply = nullptr;
  if (name == "GetCapabilities") {
    reply = g_variant_new("(@as)", string_array(server.capabilities));
  } else if (name == "GetServerInformation") {
    reply = g_variant_new("(ssss)", "Korvash test notifications", "Korvash", "1.0", "1.2");
  } else if (name == "Notify") {
    reply = g_variant_new("(u)", notify(server, parameters));
  } else if (name == "CloseNotification") {
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    // The line is printed even when the id is not open, though no signal follows then.
    print_line(nlohmann::json{{"closed", id}}.dump());
    close_notification(server, connection, id, kClosedBySender);
  } else if (name == "Click") {
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    // ActionInvoked goes out for any id, while NotificationClosed follows only for an open one.
    emit(connection, "ActionInvoked", g_variant_new("(us)", id, "default"));
    close_notification(server, connection, id, kDismissedByUser);
  } else if (name == "SetCapabilities") {
    // Child 0 is the string array; g_variant_get_child_value returns a new reference, hence the
    // unref.
    GVariant* names = g_variant_get_child_value(parameters, 0);
    server.capabilities = strings_of(names);
    g_variant_unref(names);
  }
  g_dbus_method_invocation_return_value(invocation, reply);
}

}  // namespace

int main() {
  Server server;
  return korvash::testing::serve_on_session_bus({.name = kNotifications,
                                                 .path = kPath,
                                                 .introspection = kInterfaces,
                                                 .vtable = {.method_call = on_method_call},
                                                 .data = &server});
}
