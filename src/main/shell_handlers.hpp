#pragma once

#include <string>
#include <string_view>

#include "framework/app_config.hpp"
#include "core/services.hpp"
#include "utils/app_handle.hpp"

namespace korvash {

// What the desktop shell does with the window, the tray, a second start and toasts. No handler reports
// an error: a step that fails is dropped and the next one still runs.

// Show, unminimize, focus, each tried even when one before it failed.
void bring_main_window_back(AppHandle& app);

// True lets the event take its default course. A close request hides the window instead, except while
// the launcher installs its own update.
bool handle_window_event(const Services& services, AppHandle& app, std::string_view window_label,
                         framework::WindowEvent event);

// A click on the tray icon: the left one brings the window back.
void handle_tray_event(AppHandle& app, framework::TrayClick click);

// A chosen tray menu item: Open, an edition to play, the Notifications switch or Quit.
void handle_tray_event(Services& services, AppHandle& app, std::string_view item_id);

// The launcher was started again while it runs: the running one comes forward.
void on_second_instance(AppHandle& app);

// Shows a toast whose click brings the window back, without waiting for it.
void show_toast(AppHandlePtr app, std::string title, std::string body);

// A click on a toast, also long after the call that showed it has returned.
void on_toast_activated(AppHandle& app);

}  // namespace korvash
