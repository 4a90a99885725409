#include "framework/script_engine_tiers.hpp"

#include <glib.h>

namespace korvash::framework {

void keep_script_engine_at_baseline_tier() {
  // Without the first optimising tier the second, which builds on it, is off too.
  g_setenv("JSC_useDFGJIT", "false", FALSE);
}

}  // namespace korvash::framework
