#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: the C++ tests (built with warnings as errors),
# the front end's tests, the end-to-end tests of the real program under Xvfb, the C++ tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer (built by clang, in one folder with the fuzz
# targets), and each fuzz target for a bounded time from its seeds. Each stage tells how long it took,
# in seconds on the clock and of processor time. The first stage that fails ends the run: the stages
# after it would run against what it left behind.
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
# Prints how many stages passed and failed and ends the run, failing when a stage failed.
finish() {
  echo "stages: $passed passed, $failed failed"
  exit $((failed > 0))
}
stage() {
  local name=$1 started=$SECONDS cpu
  cpu=$(cpu_seconds)
  shift
  echo "=== $name"
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "=== $name FAILED"; fi
  echo "=== $name: $((SECONDS - started)) s, $(($(cpu_seconds) - cpu)) s of processor time"
  ((failed == 0)) || finish
}

# build <folder> <targets> <options…>: configures the folder and builds the targets (all: everything).
# Both are unity builds: CMake compiles each batch of up to eight sources of a target as one file, so
# the large headers (the JSON library, fmt, spdlog, GoogleTest, cpp-httplib) are read and their
# templates compiled once a batch instead of once a file.
build() {
  cmake -S . -B "$1" -G Ninja -DKORVASH_WERROR=ON -DCMAKE_UNITY_BUILD=ON "${@:3}" && ninja -C "$1" $2
}
# The sanitizer build keeps its asserts but optimises a little, as AddressSanitizer's makers advise,
# which makes its tests much faster; line tables alone still put files and lines into the reports.
sanitized=(-DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only"
           -DKORVASH_SANITIZE=ON -DKORVASH_FUZZ=ON)

# The end-to-end tests build the launcher's packages in a folder of their own, configured as the tested
# build is (tests/e2e/self_update.test.mjs): a compiler cache of this run's own hands them what the
# tested build compiled. Paths below the tree count as relative ones, so that both folders share it.
export CCACHE_DIR=$PWD/build/ccache CCACHE_BASEDIR=$PWD CCACHE_DEPEND=true

# Optimised as RelWithDebInfo is (-O2, no asserts) but without its debug information, which no stage
# reads and which costs about a quarter of the compile time.
stage "build" build build/test all -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DKORVASH_BUILD_BENCH=ON
stage "C++ tests" ctest --test-dir build/test --output-on-failure --timeout 600 -j "$jobs"
stage "front-end tests" bash -c 'cd ui && npm test'
stage "end-to-end tests" scripts/e2e.sh build/test/src/main/korvash-launcher
stage "sanitizer build" build build/sanitize "tests/all fuzz/all" "${sanitized[@]}"
stage "C++ tests under sanitizers" ctest --test-dir build/sanitize --output-on-failure --timeout 600 -j "$jobs"
stage "fuzzing" env FUZZ_BUILD_DIR=build/sanitize scripts/fuzz.sh

finish
