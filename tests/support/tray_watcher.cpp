// A stand-in for the tray host's watcher, for the end-to-end tests. It owns org.kde.StatusNotifierWatcher
// on the session bus and prints "ready" once it does, then one JSON line for every tray icon that
// registers with it: {"service": what the icon gave, "sender": the icon's bus name}.
#include <gio/gio.h>

#include <nlohmann/json.hpp>

#include "bus_stand_in.hpp"

namespace {

constexpr const char* kInterface = R"(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg direction="in" type="s"/></method>
  </interface>
</node>)";

void on_method_call(GDBusConnection*, const char* sender, const char*, const char*, const char*,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  const char* service = nullptr;
  g_variant_get(parameters, "(&s)", &service);
  korvash::testing::print_line(nlohmann::json{{"service", service}, {"sender", sender}}.dump());
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

}  // namespace

int main() {
  return korvash::testing::serve_on_session_bus({.name = "org.kde.StatusNotifierWatcher",
                                                 .path = "/StatusNotifierWatcher",
                                                 .introspection = kInterface,
                                                 .vtable = {.method_call = on_method_call}});
}
