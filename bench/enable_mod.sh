#!/usr/bin/env bash
# Deploys a mod whose archives total 1 GiB with enable_mod and copies the same files with cp, taking
# turns in the same run, and prints the speed ratio (above 1: enable_mod is faster). Needs about 3 GiB
# free in the build folder, where it works so that the files are on a disk rather than in memory.
# Usage: bench/enable_mod.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-bench}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVASH_BUILD_BENCH=ON \
    -DKORVASH_BUILD_APP=OFF -DKORVASH_BUILD_TESTS=OFF >/dev/null
fi
ninja -C "$build" bench_enable_mod >/dev/null
"$build/bench/bench_enable_mod" "$build/enable-mod-bench-work"
