/*
 * Checks that has_gpu_render_node finds a GPU only where the device folder holds a render node,
 * not for a missing folder, an empty one, or one with only card0. It also checks that
 * drawing_policy maps that answer to WebKit's on-demand or never acceleration.
 */
#include "framework/window/drawing_policy.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.hpp"

namespace korvash::framework {
namespace {

using testing::TempFolder;

TEST(DrawingPolicy, DrawsWithTheGpuOnlyWhereTheKernelOffersARenderNode) {
  TempFolder dri;
  EXPECT_FALSE(has_gpu_render_node(dri / "missing"));
  EXPECT_FALSE(has_gpu_render_node(dri.path()));
  std::ofstream(dri / "card0") << "";  // a display controller alone draws nothing
  EXPECT_FALSE(has_gpu_render_node(dri.path()));
  std::ofstream(dri / "renderD128") << "";
  EXPECT_TRUE(has_gpu_render_node(dri.path()));

  EXPECT_EQ(drawing_policy(true), WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND);
  EXPECT_EQ(drawing_policy(false), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace
}  // namespace korvash::framework
