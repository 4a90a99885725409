#!/usr/bin/env bash
# Runs the end-to-end tests: the real program, driven through WebKitWebDriver under Xvfb, each test
# file with its own display, session bus, driver and user folders.
#   scripts/e2e.sh <path to korvash-launcher in a build folder of the tests> [test files…]
# With test files (paths under tests/e2e, such as edition.test.mjs) only those run.
set -euo pipefail

binary=${1:?usage: scripts/e2e.sh <path to korvash-launcher>}
[ -x "$binary" ] || { echo "No program at $binary" >&2; exit 1; }
binary=$(realpath "$binary")
# The build folder of the program also holds the stand-in distribution and community servers, the test
# game and the stand-ins on the session bus for a notification server and a tray host's watcher.
build=$(realpath "$(dirname "$binary")/../..")
dist_server=$build/tools/dist_server/korvash-dist-server
community_server=$build/tools/community_server/korvash-community-server
test_game=$build/tests/main/korvash_test_game
notification_server=$build/tests/framework/korvash_notification_server
tray_watcher=$build/tests/framework/korvash_tray_watcher
for tool in "$dist_server" "$community_server" "$test_game" "$notification_server" "$tray_watcher"; do
  [ -x "$tool" ] || { echo "No $tool: build the tests first" >&2; exit 1; }
done

for tool in node Xvfb WebKitWebDriver dbus-run-session gdbus xwininfo xprop xdotool jwm gnome-keyring-daemon secret-tool; do
  command -v "$tool" >/dev/null || { echo "The end-to-end tests need $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

cd "$(dirname "$0")/../tests/e2e"
[ -d node_modules ] || npm ci --no-audit --no-fund
KORVASH_LAUNCHER=$binary KORVASH_DIST_SERVER=$dist_server KORVASH_COMMUNITY_SERVER=$community_server \
  KORVASH_TEST_GAME=$test_game KORVASH_NOTIFICATION_SERVER=$notification_server KORVASH_TRAY_WATCHER=$tray_watcher \
  exec node --test "${@:2}"
