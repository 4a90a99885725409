#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: the C++ tests (built with warnings as errors),
# the front end's tests, the end-to-end tests of the real program under Xvfb, and the C++ tests once
# more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

jobs=$(nproc)
passed=0
failed=0
stage() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "=== $name FAILED"; fi
}

build() {
  cmake -S . -B "$1" -G Ninja -DKORVASH_WERROR=ON "${@:2}" && ninja -C "$1"
}

stage "build" build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVASH_BUILD_BENCH=ON
stage "C++ tests" ctest --test-dir build/test --output-on-failure --timeout 600 -j "$jobs"
stage "front-end tests" bash -c 'cd ui && npm test'
stage "end-to-end tests" scripts/e2e.sh build/test/src/main/korvash-launcher
stage "sanitizer build" build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVASH_SANITIZE=ON -DKORVASH_BUILD_APP=OFF
stage "C++ tests under sanitizers" ctest --test-dir build/sanitize --output-on-failure --timeout 600 -j "$jobs"

echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
