#!/usr/bin/env bash
# Installs everything the launcher needs to build, run and be tested on a fresh Debian 12 machine:
# the compilers (clang with its sanitizer and fuzzer libraries for the sanitizer and fuzzing stages) and
# libraries from apt, then the front end's and the end-to-end tests' npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build ccache pkg-config git ca-certificates clang-16 libclang-rt-16-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libdbusmenu-glib-dev libsecret-1-dev
  nlohmann-json3-dev libcurl4-openssl-dev libarchive-dev libssl-dev libpcre2-dev libicu-dev
  libspdlog-dev libfmt-dev libzstd-dev libbz2-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth dbus dbus-x11 x11-utils libglib2.0-bin webkit2gtk-driver minisign hyperfine libarchive-tools clang-format
  xdotool jwm gnome-keyring libsecret-tools
)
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
(cd tests/e2e && npm ci --no-audit --no-fund)
