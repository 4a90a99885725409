/*
 * Chooses the web view's hardware acceleration by whether a GPU render node exists, and builds
 * settings that carry that choice.
 */
#include "framework/window/drawing_policy.hpp"

#include <system_error>

namespace korvash::framework {

bool has_gpu_render_node(const std::filesystem::path& dri_folder) {
  std::error_code error;
  // With the error_code overload, a folder that cannot be opened yields no entries and so false.
  // An entry named renderD128 gives true; a folder holding only card0 gives false.
  for (const auto& entry : std::filesystem::directory_iterator(dri_folder, error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

WebKitHardwareAccelerationPolicy drawing_policy(bool gpu_render_node) {
  return gpu_render_node ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND
                         : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

platform::GObjectPtr<WebKitSettings> drawing_settings() {
  platform::GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_hardware_acceleration_policy(settings.get(), drawing_policy(has_gpu_render_node()));
  return settings;
}

}  // namespace korvash::framework
