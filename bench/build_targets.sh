# Sourced by the benchmark scripts. Sets `build` (the script's first argument, build-bench by default);
# `build_targets` builds the programs it is given there, configuring the folder for the benchmarks first
# when it is new.
build=${1:-build-bench}

build_targets() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVASH_BUILD_BENCH=ON \
      -DKORVASH_BUILD_APP=OFF -DKORVASH_BUILD_TESTS=OFF >/dev/null
  fi
  ninja -C "$build" "$@" >/dev/null
}
