#!/usr/bin/env bash
# Installs a 1 GiB edition (tar.gz of random bytes, served by korvash-dist-server on loopback) in the real
# program under Xvfb, taking turns between `download_and_install` sent alone through the page's bridge
# and a click on the edition page's Install button, in the same run. Prints the throughput ratio (above
# 1: the click is faster), the page's progress redraws per second and its web process's share of one
# core while the clicked installs run. Needs what scripts/e2e.sh needs and about 6 GiB in TMPDIR.
# Usage: bench/install_click.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
# With KORVASH_BENCH_ANIMATIONS=off the benchmark switches every animation of the page off (a style sheet
# of its own, not a setting of the program), so the progress steps' own cost shows apart from the spinners.
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
source "$(dirname "$0")/waiting.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
[[ -f $build/build.ninja ]] || build_targets korvash-dist-server
# The other benchmarks leave the program out of their build; this one needs it with its front end.
ninja -C "$build" -t query korvash-launcher >/dev/null 2>&1 || cmake -B "$build" -DKORVASH_BUILD_APP=ON >/dev/null
build_targets korvash-launcher korvash-dist-server
build=$(cd "$build" && pwd)
dist_server=$build/tools/dist_server/korvash-dist-server
[[ -d $root/tests/e2e/node_modules ]] || (cd "$root/tests/e2e" && npm ci --no-audit --no-fund >/dev/null)

work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server"; rm -rf "$work"' EXIT

# 1 GiB in 16 files of 64 MiB, like packed game data; the game's executable makes it an installation.
mkdir -p "$work/game/data"
head -c $((1 << 30)) /dev/urandom | split -a 2 -d -b $((64 << 20)) - "$work/game/data/pack"
echo "MZ stand-in for the game" >"$work/game/korvash.exe"
"$dist_server" publish "$work/game" "$work/tree" --profile latest --version 1.0 >/dev/null
rm -rf "$work/game"
"$dist_server" serve "$work/tree" >"$work/address" &
server=$!
wait_until "korvash-dist-server to listen" 60 test -s "$work/address"

cd "$root/tests/e2e"
KORVASH_LAUNCHER=$build/src/main/korvash-launcher \
  KORVASH_DISTRIBUTION_URL=$(head -n 1 "$work/address") \
  KORVASH_BENCH_ANIMATIONS=${KORVASH_BENCH_ANIMATIONS:-on} \
  KORVASH_BENCH_ARCHIVE_BYTES=$(stat -c %s "$work/tree/lr1/x86_64/latest/KorvashCE.tar.gz") \
  node "$root/bench/install_click.mjs"
