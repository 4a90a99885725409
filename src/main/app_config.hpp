#pragma once

#include "framework/app_config.hpp"
#include "main/service_urls.hpp"

namespace korvash {

// What the launcher tells the framework about itself: names, version, the main window, the tray, the
// front end stored in the program, the services' addresses it hands to the page and the servers the
// page may reach: the community web service with its sub-domains and the distribution server, and where
// the self-updater reads the launcher's update feed on the community web service.
framework::AppConfig launcher_app_config(const ServiceUrls& services);

}  // namespace korvash
