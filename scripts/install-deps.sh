#!/usr/bin/env bash
# Installs what the launcher needs on a fresh Debian 12 machine, from apt and then npm.
#   scripts/install-deps.sh [--run]
# With --run: what building and running the launcher and its two stand-in services needs (the compiler,
# the libraries, npm and the front end's packages). Without: that and what the tests need besides: clang
# with its sanitizer and fuzzer libraries for the sanitizer and fuzzing stages, the test and benchmark
# libraries, the programs the end-to-end tests and the benchmarks drive, and the end-to-end tests' npm
# packages.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  --run) with_tests=false ;;
  "") with_tests=true ;;
  *) echo "usage: scripts/install-deps.sh [--run]" >&2; exit 2 ;;
esac

packages=(
  build-essential cmake ninja-build pkg-config ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev libdbusmenu-glib-dev libsecret-1-dev
  nlohmann-json3-dev libcurl4-openssl-dev libarchive-dev libssl-dev libpcre2-dev libicu-dev
  libspdlog-dev libfmt-dev libzstd-dev libbz2-dev libcpp-httplib-dev
)
test_packages=(
  ccache git clang-16 libclang-rt-16-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus dbus-x11 x11-utils libglib2.0-bin webkit2gtk-driver minisign hyperfine libarchive-tools
  xdotool jwm gnome-keyring libsecret-tools
)
if $with_tests; then packages+=("${test_packages[@]}"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null || missing+=(nodejs npm)
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

(cd ui && npm ci --no-audit --no-fund)
if $with_tests; then (cd tests/e2e && npm ci --no-audit --no-fund); fi
