#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang's libFuzzer, with AddressSanitizer and UndefinedBehavior-
# Sanitizer) and runs each for FUZZ_SECONDS (20 by default) from its seeds: the texts kept in
# fuzz/corpus/<target>/ and the zip, tar.gz and PE files that make_fuzz_seeds builds. Every run works
# on a scratch copy of the seeds in <build>/runs/<target>/, so the kept corpus never grows. Fails when a
# target crashes, leaks, runs out of memory or spends more than FUZZ_TIMEOUT seconds on one input; the
# output names the file where the input that did it was left.
#
#   scripts/fuzz.sh [target...]    (all targets when none is named)
#
# FUZZ_JOBS targets run at a time (the number of cores by default). FUZZ_BUILD_DIR names the build
# folder (build/fuzz); one already configured with KORVASH_FUZZ=ON, such as the sanitizer build of the
# tests, is used as it is. A new one honours CMAKE_CXX_COMPILER_LAUNCHER (ccache, say) from the
# environment.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
timeout=${FUZZ_TIMEOUT:-10}
jobs=${FUZZ_JOBS:-$(nproc)}
build=${FUZZ_BUILD_DIR:-build/fuzz}
compiler=${FUZZ_CXX:-clang++-16}

if ! grep -qs '^KORVASH_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVASH_WERROR=ON -DKORVASH_SANITIZE=ON -DKORVASH_FUZZ=ON -DKORVASH_BUILD_APP=OFF \
    -DKORVASH_BUILD_TESTS=OFF >/dev/null || exit 1
fi
ninja -C "$build" fuzz_targets || exit 1

if (($# > 0)); then
  targets=("$@")
else
  targets=()
  for binary in "$build"/fuzz/fuzz_*; do targets+=("${binary##*/fuzz_}"); done
fi

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/make_fuzz_seeds" "$seeds" || exit 1

# One target's run; its outcome goes to files in its folder: the log, the exit status and the seconds.
run_target() {
  local target=$1
  local dir="$build/runs/$target"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/tmp"
  for kept in "fuzz/corpus/$target" "$seeds/$target"; do
    if [ -d "$kept" ]; then cp -R "$kept/." "$dir/corpus/"; fi
  done
  local started=$SECONDS
  # The targets' own temporary folders go to the scratch folder, never to the system's.
  TMPDIR="$dir/tmp" UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/" "$dir/corpus" >"$dir/log" 2>&1
  echo $? >"$dir/status"
  echo $((SECONDS - started)) >"$dir/seconds"
}

for target in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$target" ] || { echo "no fuzz target $target" >&2; exit 1; }
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
  run_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  dir="$build/runs/$target"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  printf '%-24s %3ss  %10s inputs  ' "$target" "$(cat "$dir/seconds")" "${runs:-?}"
  if [ "$(cat "$dir/status")" -eq 0 ]; then
    echo "ok"
  else
    failed=$((failed + 1))
    echo "FAILED"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|broken promise|ALARM)' "$dir/log" | head -5 | sed 's/^/    /'
    sed -n 's/.*Test unit written to \(.*\)$/    input: \1/p' "$dir/log"
    echo "    log: $dir/log"
  fi
done
[ "$failed" -eq 0 ]
