#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <span>
#include <string>

#include "framework/app_config.hpp"

namespace korvash::framework {

struct MainWindowEvents {
  // A close request (window system or page); true lets the window close.
  std::function<bool()> close_requested;
  // The window is gone.
  std::function<void()> destroyed;
};

// The program's window: a GTK window filled by the web view that shows the front end. Its page may
// only navigate within the program's own scheme.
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
