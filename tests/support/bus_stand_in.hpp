#pragma once

// The common part of the stand-in services the end-to-end tests put on a session bus: owning the name,
// serving the object, telling the test when it may go on, and printing what the service was asked.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace korvash::testing {

inline void print_line(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

struct BusStandIn {
  const char* name;           // the well-known name to own
  const char* path;           // where the object is served
  const char* introspection;  // every interface of the object
  GDBusInterfaceVTable vtable;
  gpointer data = nullptr;  // handed to the vtable's calls
  GMainLoop* loop = nullptr;
};

namespace bus_stand_in_detail {

inline void on_bus_acquired(GDBusConnection* connection, const char*, gpointer stand_in) {
  auto& self = *static_cast<BusStandIn*>(stand_in);
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(self.introspection, &error);
  for (GDBusInterfaceInfo** interface = node != nullptr ? node->interfaces : nullptr;
       interface != nullptr && *interface != nullptr && error == nullptr; ++interface) {
    g_dbus_connection_register_object(connection, self.path, *interface, &self.vtable, self.data, nullptr,
                                      &error);
  }
  if (node != nullptr) g_dbus_node_info_unref(node);
  if (error != nullptr) {
    std::fprintf(stderr, "Cannot serve %s: %s\n", self.path, error->message);
    g_clear_error(&error);
    g_main_loop_quit(self.loop);
  }
}

inline void on_name_acquired(GDBusConnection*, const char*, gpointer) {
  print_line("ready");
}

inline void on_name_lost(GDBusConnection*, const char* name, gpointer stand_in) {
  std::fprintf(stderr, "%s is not ours\n", name);
  g_main_loop_quit(static_cast<BusStandIn*>(stand_in)->loop);
}

}  // namespace bus_stand_in_detail

// Owns the name, serves the object and prints "ready" once the name is ours, then runs until the name or
// the bus is lost; a test ends the service with a signal. Returns the process's exit code.
inline int serve_on_session_bus(BusStandIn stand_in) {
  namespace detail = bus_stand_in_detail;
  stand_in.loop = g_main_loop_new(nullptr, FALSE);
  const guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, stand_in.name, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                     detail::on_bus_acquired, detail::on_name_acquired, detail::on_name_lost,
                                     &stand_in, nullptr);
  g_main_loop_run(stand_in.loop);
  g_bus_unown_name(owner);
  g_main_loop_unref(stand_in.loop);
  return 1;
}

}  // namespace korvash::testing
