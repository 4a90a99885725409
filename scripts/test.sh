#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: the C++ tests (built with warnings as errors),
# the front end's tests, the end-to-end tests of the real program under Xvfb, the C++ tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer (built by clang, in one folder with the fuzz
# targets), and each fuzz target for a bounded time from its seeds. Each stage tells how long it took,
# in seconds on the clock and of processor time.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

jobs=$(nproc)
passed=0
failed=0
# Processor seconds used so far by the finished child processes of this script.
cpu_seconds() {
  local fields
  read -ra fields < <(sed 's/^.*) //' /proc/$$/stat)
  echo $(((fields[13] + fields[14]) / $(getconf CLK_TCK)))
}
stage() {
  local name=$1 started=$SECONDS cpu
  cpu=$(cpu_seconds)
  shift
  echo "=== $name"
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "=== $name FAILED"; fi
  echo "=== $name: $((SECONDS - started)) s, $(($(cpu_seconds) - cpu)) s of processor time"
}

# build <folder> <targets> <options…>: configures the folder and builds the targets (all: everything).
build() {
  cmake -S . -B "$1" -G Ninja -DKORVASH_WERROR=ON "${@:3}" && ninja -C "$1" $2
}
sanitized=(-DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=Debug -DKORVASH_SANITIZE=ON -DKORVASH_FUZZ=ON)

stage "build" build build/test all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVASH_BUILD_BENCH=ON
stage "C++ tests" ctest --test-dir build/test --output-on-failure --timeout 600 -j "$jobs"
stage "front-end tests" bash -c 'cd ui && npm test'
stage "end-to-end tests" scripts/e2e.sh build/test/src/main/korvash-launcher
stage "sanitizer build" build build/sanitize "tests/all fuzz/all" "${sanitized[@]}"
stage "C++ tests under sanitizers" ctest --test-dir build/sanitize --output-on-failure --timeout 600 -j "$jobs"
stage "fuzzing" env FUZZ_BUILD_DIR=build/sanitize scripts/fuzz.sh

echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
