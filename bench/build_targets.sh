# Sourced by the benchmark scripts. Sets `build` (the script's first argument, build-bench by default);
# `build_targets` builds the programs it is given there, configuring the folder for the benchmarks first
# when it is new. `build_app_targets` does the same for the desktop program and the programs that need
# its libraries (GTK, WebKitGTK; npm for the front end), switching the folder to build them too.
build=${1:-build-bench}

configure_bench_folder() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVASH_BUILD_BENCH=ON \
      -DKORVASH_BUILD_APP=OFF -DKORVASH_BUILD_TESTS=OFF "$@" >/dev/null
  elif (($# > 0)); then
    cmake -S "$root" -B "$build" "$@" >/dev/null
  fi
}

build_targets() {
  configure_bench_folder
  ninja -C "$build" "$@" >/dev/null
}

build_app_targets() {
  grep -qs '^KORVASH_BUILD_APP:BOOL=ON$' "$build/CMakeCache.txt" || configure_bench_folder -DKORVASH_BUILD_APP=ON
  ninja -C "$build" "$@" >/dev/null
}
