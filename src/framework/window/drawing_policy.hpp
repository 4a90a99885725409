#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {

// Whether the kernel offers a GPU to draw with: a render node in `dri_folder` (/dev/dri on Linux).
bool has_gpu_render_node(const std::filesystem::path& dri_folder = "/dev/dri");

// How the web view draws its page: with the GPU where there is one; without, with the CPU rather than
// through a GPU emulated in software (Mesa's llvmpipe), which costs more than a core for one turning
// spinner where drawing with the CPU costs a tenth of that.
WebKitHardwareAccelerationPolicy drawing_policy(bool gpu_render_node);

// Settings for a new web view that draws by the policy of this machine.
platform::GObjectPtr<WebKitSettings> drawing_settings();

}  // namespace korvash::framework
