#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bridge/invocation.hpp"
#include "framework/scheme/embedded_file.hpp"
#include "utils/app_handle.hpp"

namespace korvash::framework {

struct TrayMenuItem {
  enum class Kind { item, check_item, submenu, separator };
  Kind kind = Kind::item;
  std::string id;  // what the tray event carries; empty for submenus and separators
  std::string title;
  bool enabled = true;
  bool checked = false;                // check items only
  std::vector<TrayMenuItem> children;  // submenus only
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string start_page;  // a path among the embedded files
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool decorations = true;
};

// A server the page may reach through the framework's HTTP call.
struct HttpScopeEntry {
  std::string origin;        // an http or https address; its scheme, host and port are what count
  bool sub_domains = false;  // every sub-domain of its host too
};

// Where the self-updater finds the launcher's updates and what they must be signed with.
struct UpdaterConfig {
  std::string feed_url;
  // The Base64 text of the minisign public-key file that packages must be signed with; empty in a build
  // without one, which refuses every update.
  std::string public_key;
};

enum class WindowEvent { close_requested };
enum class TrayClick { left, right, double_click };

struct Handlers {
  // Runs in the first instance when the program is started again.
  std::function<void(AppHandle&)> on_second_instance;
  // A tray menu item was chosen.
  std::function<void(AppHandle&, std::string_view item_id)> on_tray_menu_item;
  // The tray icon itself was clicked.
  std::function<void(AppHandle&, TrayClick)> on_tray_click;
  // Returns true to let the event take its default course (for a close request: close the window).
  std::function<bool(AppHandle&, std::string_view window_label, WindowEvent)> on_window_event;
  // Every command message of the page that is not one of the framework's own calls.
  std::function<void(Invocation)> on_invoke;
};

struct AppConfig {
  std::string app_id;  // also program name, window class and desktop-file id
  std::string product_name;
  std::string version;
  std::string log_file_stem;  // name of the log file in the log folder, without ".log"
  WindowConfig window;
  std::span<const unsigned char> window_icon_png;
  std::span<const unsigned char> tray_icon_png;
  std::vector<TrayMenuItem> tray_menu;
  std::span<const EmbeddedFile> front_end;
  // What the page reads as window.__KORVASH__.settings, frozen, before any of its scripts runs.
  nlohmann::json page_settings = nlohmann::json::object();
  std::vector<HttpScopeEntry> http_scope;
  UpdaterConfig updater;
};

}  // namespace korvash::framework
