#pragma once

#include "framework/app_config.hpp"

namespace korvash {

// What the launcher tells the framework about itself: names, version, the main window, the tray and
// the front end stored in the program.
framework::AppConfig launcher_app_config();

}  // namespace korvash
