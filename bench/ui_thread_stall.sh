#!/usr/bin/env bash
# How long the window stops while a long file command runs, in the real program under Xvfb: for
# `enable_mod` of a 1 GiB mod, `extract_mod_package` of a 512 MiB package, `import_mod_files` of 1 GiB and
# `hash_file` of 1 GiB, each sent through the page's bridge, prints the longest gap between the page's
# animation frames, the longest wait for the user-interface thread's answer (see
# tests/e2e/support/frames.mjs) and the command's time, for this build and for the program as it was
# before the file commands left the user-interface thread, taking turns in the same run.
# The earlier program is KORVASH_BENCH_IN_PLACE_LAUNCHER when set, else built once from the last commit
# whose file commands ran on the user-interface thread, into <build folder>/in-place-reference.
# Needs what scripts/e2e.sh needs, bsdtar, and about 6 GiB in TMPDIR.
# Usage: bench/ui_thread_stall.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON -DKORVASH_BUILD_APP=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
source "$(dirname "$0")/mod_package.sh"
build_app_targets korvash-launcher
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

in_place=${KORVASH_BENCH_IN_PLACE_LAUNCHER:-}
if [[ -z $in_place ]]; then
  reference=$build/in-place-reference
  in_place=$reference/build/src/main/korvash-launcher
  if [[ ! -x $in_place ]]; then
    rm -rf "$reference" && mkdir -p "$reference/source"
    git -C "$root" archive 1fd62f98b8c66b33b54475e5b14c87c262f3a7cd | tar -x -C "$reference/source"
    # That commit builds only as one unit per target, as the tests' builds are made: one of its headers
    # leaves an include to the sources before it.
    cmake -S "$reference/source" -B "$reference/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
      -DKORVASH_BUILD_APP=ON -DKORVASH_BUILD_TESTS=OFF >/dev/null
    ninja -C "$reference/build" korvash-launcher >"$reference/build.log" ||
      { tail -20 "$reference/build.log" >&2; exit 1; }
  fi
fi
[[ -d $root/tests/e2e/node_modules ]] || (cd "$root/tests/e2e" && npm ci --no-audit --no-fund >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A mod of 8 archives of 128 MiB to enable, 8 archives of the player's in the game folder to import, a
# 1 GiB file to hash and a 512 MiB package to extract: the program's folders get links to them.
mkdir -p "$work/enable" "$work/import"
for i in $(seq 1 8); do
  head -c $((128 << 20)) /dev/urandom >"$work/enable/resourcesBench$i.k7z"
  head -c $((128 << 20)) /dev/urandom >"$work/import/resourcesOwn$i.k7z"
done
head -c $((1 << 30)) /dev/urandom >"$work/hash.bin"
write_mod_package "$work/package" "$work/pack.zip"
rm -rf "$work/package"

cd "$root/tests/e2e"
KORVASH_LAUNCHER=$build/src/main/korvash-launcher KORVASH_BENCH_IN_PLACE_LAUNCHER=$in_place \
  KORVASH_BENCH_FILES=$work node "$root/bench/ui_thread_stall.mjs"
