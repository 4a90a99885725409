#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <string>

#include "framework/app_config.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {

// The tray icon as a status notifier item on the session bus: the tray host shows the icon, draws the
// menu exported at `menu_path`, and calls back when the icon is clicked. The item registers with the
// host's watcher whenever one appears; without one it stays unseen and nothing else changes.
class StatusNotifierItem {
 public:
  struct Look {
    std::string id;
    std::string title;
    std::string icon_name;  // an icon of `icon_folder`
    std::filesystem::path icon_folder;
    std::string menu_path;
  };
  using Clicked = std::function<void(TrayClick)>;

  StatusNotifierItem(Look look, Clicked on_click);
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;
  // Tells the host the item is passive before it leaves the bus, so the icon goes at once.
  ~StatusNotifierItem();

 private:
  static void on_method_call(GDBusConnection*, const char* sender, const char* path, const char* interface,
                             const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer item);
  static GVariant* on_get_property(GDBusConnection*, const char* sender, const char* path,
                                   const char* interface, const char* property, GError** error,
                                   gpointer item);
  static void on_watcher_appeared(GDBusConnection*, const char* name, const char* owner, gpointer item);

  GVariant* property(std::string_view name) const;
  void emit_status(const char* status);

  Look look_;
  Clicked on_click_;
  std::string status_ = "Active";
  platform::GObjectPtr<GDBusConnection> connection_;
  guint registration_ = 0;
  guint watcher_watch_ = 0;
};

}  // namespace korvash::framework
