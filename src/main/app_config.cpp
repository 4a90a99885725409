/*
 * Builds the launcher's framework configuration from the service addresses it is given. The window
 * and tray icons come from the icon files embedded in the program, and the front end also comes
 * from embedded data.
 */
#include "main/app_config.hpp"

#include "embedded/front_end.hpp"
#include "embedded/icons.hpp"
#include "main/tray_menu.hpp"

namespace korvash {
namespace {

// Looks the name up among the embedded icons. A name that is not found gives an empty span instead
// of failing, so the configuration is still built.
std::span<const unsigned char> icon(std::string_view name) {
  const auto* file = framework::find_embedded_file(embedded::icons(), name);
  return file != nullptr ? file->bytes : std::span<const unsigned char>();
}

}  // namespace

framework::AppConfig launcher_app_config(const ServiceUrls& services) {
  // The two service addresses reach the page under the keys "distributionUrl" and "communityUrl".
  // The update feed is the community address with the feed path appended to it.
  return {
      .app_id = "net.korvash.launcher",
      .product_name = "Korvash Launcher",
      .version = KORVASH_BUILT_VERSION,
      .log_file_stem = "korvash-launcher",
      .window = {.label = "main",
                 .title = "Korvash Launcher",
                 .start_page = "index.html",
                 .width = 1250,
                 .height = 700,
                 .min_width = 1000,
                 .min_height = 575,
                 .decorations = false},
      .window_icon_png = icon("128x128.png"),
      .tray_icon_png = icon("icon.png"),
      .tray_menu = launcher_tray_menu(),
      .front_end = embedded::front_end(),
      .page_settings = {{"distributionUrl", services.distribution}, {"communityUrl", services.community}},
      .http_scope = {{.origin = services.community, .sub_domains = true}, {.origin = services.distribution}},
      .updater = {.feed_url = services.community + "/api/launcherupdates/latest",
                  .public_key = KORVASH_BUILT_UPDATER_PUBLIC_KEY},
  };
}

}  // namespace korvash
