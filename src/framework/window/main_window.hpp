#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "framework/app_config.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {

struct MainWindowEvents {
  // A close request (window system or page); true lets the window close.
  std::function<bool()> close_requested;
  // The window is gone.
  std::function<void()> destroyed;
};

// A button press as the window system delivered it to the page: where on the screen, which button of
// which pointer, and when.
struct ButtonPress {
  int root_x = 0;
  int root_y = 0;
  guint button = 0;
  guint32 time = 0;
  platform::GObjectPtr<GdkDevice> device;
};

// The last press the main window's page saw, taken so that no later call uses it again; none when the
// window is not the main window or saw none since.
std::optional<ButtonPress> take_last_button_press(GtkWindow* window);

// The program's window: a GTK window filled by the web view that shows the front end. Its page may
// only navigate within the program's own scheme; what it would open in a new window goes to the
// desktop's handler for the address instead.
class MainWindow {
 public:
  MainWindow(const WindowConfig& config, std::span<const unsigned char> icon_png, WebKitWebContext* context,
             WebKitUserContentManager* content, bool controlled_by_automation, MainWindowEvents events);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  // Both null once the window is destroyed.
  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

  void show();
  void load(const std::string& uri);

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);

  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  MainWindowEvents events_;
  gulong delete_handler_ = 0;
  gulong destroy_handler_ = 0;
};

}  // namespace korvash::framework
