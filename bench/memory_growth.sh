#!/usr/bin/env bash
# The real program's memory under Xvfb against the stand-in community and distribution services, once
# the start page shows and has settled, and again after a player's hour pressed into minutes, all by
# clicks: the Mods tab with 2,000 catalogue items loaded and scrolled, 30 page changes through every
# route, 5 installs and uninstalls of an edition, 20 mods installed and removed, every news article
# opened; back on the start page the window idles before it is read (KORVASH_BENCH_IDLE_SECONDS, 30 by
# default, at both readings). Prints PSS (summed over the program and its WebKit processes, as
# bench/startup.sh reads it), its own part and RSS, both times, and their ratios. Needs what
# scripts/e2e.sh needs.
# Usage: bench/memory_growth.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON -DKORVASH_BUILD_APP=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_app_targets korvash-launcher korvash-community-server korvash-dist-server
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

[[ -d $root/tests/e2e/node_modules ]] || (cd "$root/tests/e2e" && npm ci --no-audit --no-fund >/dev/null)
cd "$root/tests/e2e"
KORVASH_LAUNCHER=$build/src/main/korvash-launcher \
  KORVASH_COMMUNITY_SERVER=$build/tools/community_server/korvash-community-server \
  KORVASH_DIST_SERVER=$build/tools/dist_server/korvash-dist-server \
  node "$root/bench/memory_growth.mjs"
