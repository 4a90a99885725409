#!/usr/bin/env bash
# Times the Mods tab in the real program under Xvfb: the browse view with 2,000 loaded catalogue items
# against 24, and the Installed view with 500 mods against 10, each shown and scrolled from the first row
# to the last; prints the ratios (at most 2 is the target).
# Usage: bench/mods_browse.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON -DKORVASH_BUILD_APP=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_app_targets korvash-launcher korvash-community-server
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

[ -d "$root/tests/e2e/node_modules" ] || (cd "$root/tests/e2e" && npm ci --no-audit --no-fund >/dev/null)
KORVASH_LAUNCHER=$build/src/main/korvash-launcher \
  KORVASH_COMMUNITY_SERVER=$build/tools/community_server/korvash-community-server \
  node "$root/bench/mods_browse.mjs"
