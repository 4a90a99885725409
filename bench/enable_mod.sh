#!/usr/bin/env bash
# Deploys a mod whose archives total 1 GiB with enable_mod and copies the same files with cp, taking
# turns in the same run, and prints the speed ratio (above 1: enable_mod is faster). Needs about 3 GiB
# free in the build folder, where it works so that the files are on a disk rather than in memory.
# Usage: bench/enable_mod.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_targets bench_enable_mod
"$build/bench/bench_enable_mod" "$build/enable-mod-bench-work"
