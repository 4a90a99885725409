/*
 * Publishes the tray icon as an org.kde.StatusNotifierItem object on the session bus and registers
 * it with the watcher whenever the watcher's name gains an owner. The host reads the icon, title,
 * status and menu path through on_get_property, which serves them from look_ and status_, and
 * calls methods that on_method_call turns into left or right clicks. A failure to reach the bus or
 * export the object is logged and leaves registration_ and watcher_watch_ at zero, so the item
 * stays inert and the destructor does nothing. On destruction the item announces itself passive,
 * leaves the bus and flushes so that signal goes out first.
 */
#include "framework/tray/status_notifier_item.hpp"

#include <spdlog/spdlog.h>

#include <string_view>

namespace korvash::framework {
namespace {

// These paths and names follow the status notifier convention that tray hosts and the watcher look
// for.
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

// Only what is declared here is reachable over the bus; property() must answer each declared
// property with a value of the declared type.
constexpr const char* kIntrospection = R"xml(
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* item_interface() {
  // Parsed once on first use and kept for the life of the process; the XML holds a single
  // interface, so index 0 is it.
  static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  return node->interfaces[0];
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(Look look, Clicked on_click)
    : look_(std::move(look)), on_click_(std::move(on_click)) {
  GError* error = nullptr;
  connection_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!connection_) {
    spdlog::warn("No tray: the session bus is out of reach ({})", error->message);
    g_error_free(error);
    return;
  }
  // Static, so the table stays valid beyond this call.
  static const GDBusInterfaceVTable vtable{.method_call = &on_method_call, .get_property = &on_get_property};
  registration_ = g_dbus_connection_register_object(connection_.get(), kItemPath, item_interface(), &vtable,
                                                    this, nullptr, &error);
  if (registration_ == 0) {
    spdlog::warn("No tray: the tray icon cannot be exported ({})", error->message);
    g_error_free(error);
    return;
  }
  // The appeared callback runs once the watcher name has an owner, right away if it has one now,
  // and again after each restart of the watcher, so the item re-registers each time.
  watcher_watch_ =
      g_bus_watch_name_on_connection(connection_.get(), kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                     &on_watcher_appeared, nullptr, this, nullptr);
}

StatusNotifierItem::~StatusNotifierItem() {
  // Stopping the watch first keeps a late watcher appearance from registering an item that is
  // leaving.
  if (watcher_watch_ != 0) g_bus_unwatch_name(watcher_watch_);
  if (registration_ == 0) return;
  emit_status("Passive");
  g_dbus_connection_unregister_object(connection_.get(), registration_);
  // Without the flush, the queued NewStatus signal could be lost when the connection is released.
  g_dbus_connection_flush_sync(connection_.get(), nullptr, nullptr);
}

void StatusNotifierItem::emit_status(const char* status) {
  // Kept in step with the signal so a host that reads Status afterwards sees the same value.
  status_ = status;
  g_dbus_connection_emit_signal(connection_.get(), nullptr, kItemPath, kItemInterface, "NewStatus",
                                g_variant_new("(s)", status), nullptr);
}

void StatusNotifierItem::on_watcher_appeared(GDBusConnection* connection, const char*, const char*,
                                             gpointer) {
  // The watcher learns the item's address from the name it is given; the object path is the usual one.
  const char* own_name = g_dbus_connection_get_unique_name(connection);
  // No reply callback is given, so the outcome of the registration is not observed; -1 selects the
  // default timeout.
  g_dbus_connection_call(connection, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                         g_variant_new("(s)", own_name), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                         nullptr, nullptr);
}

// SecondaryActivate, Scroll and any other call get an empty reply and cause nothing.
void StatusNotifierItem::on_method_call(GDBusConnection*, const char*, const char*, const char*,
                                        const char* method, GVariant*, GDBusMethodInvocation* invocation,
                                        gpointer item) {
  auto& self = *static_cast<StatusNotifierItem*>(item);
  const std::string_view name = method;
  // The host opens the menu by itself; the item only hears of the clicks.
  if (name == "Activate") self.on_click_(TrayClick::left);
  if (name == "ContextMenu") self.on_click_(TrayClick::right);
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* StatusNotifierItem::on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                              const char* property, GError** error, gpointer item) {
  // Returning null with the error set makes GDBus answer the caller with an unknown-property
  // error.
  GVariant* value = static_cast<StatusNotifierItem*>(item)->property(property);
  if (value == nullptr)
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
  return value;
}

GVariant* StatusNotifierItem::property(std::string_view name) const {
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string(look_.id.c_str());
  if (name == "Title") return g_variant_new_string(look_.title.c_str());
  if (name == "Status") return g_variant_new_string(status_.c_str());
  // Zero tells the host that no window is tied to the item.
  if (name == "WindowId") return g_variant_new_int32(0);
  if (name == "IconName") return g_variant_new_string(look_.icon_name.c_str());
  if (name == "IconThemePath") return g_variant_new_string(look_.icon_folder.c_str());
  if (name == "OverlayIconName" || name == "AttentionIconName") return g_variant_new_string("");
  if (name == "ToolTip") {
    // The tooltip is (icon name, pixmaps, title, description): no icon, an empty pixmap array, the
    // product title and no description.
    GVariant* no_pixmaps = g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
    return g_variant_new("(s@a(iiay)ss)", "", no_pixmaps, look_.title.c_str(), "");
  }
  // False makes the host send Activate on a left click instead of opening the menu itself.
  if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (name == "Menu") return g_variant_new_object_path(look_.menu_path.c_str());
  return nullptr;
}

}  // namespace korvash::framework
