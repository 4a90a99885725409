#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the launcher and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVASH_BUILD_TESTS=OFF
ninja -C build/release korvash-launcher
exec build/release/src/main/korvash-launcher "$@"
