#pragma once

#include <vector>

#include "framework/app_config.hpp"

namespace korvash {

// The tray menu as it is built at start-up: Open, the Play submenu, Notifications, Quit.
std::vector<framework::TrayMenuItem> launcher_tray_menu();

}  // namespace korvash
