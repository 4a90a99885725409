#!/usr/bin/env bash
# The launcher's update of a 100 MiB package from the loopback community service, from the click on the
# sidebar's update control to the relaunched launcher's first paint (the KORVASH_TRACE_STARTUP log line),
# against curl + minisign -V + tar -xzf of the same package from the same service, taking turns; prints
# both medians and the ratio (target: at most 1.3).
# Usage: bench/self_update.sh [build folder, default build-bench-update; configured by scripts/package.sh
# when missing]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-build-bench-update}")
runs=5
for tool in minisign curl tar node Xvfb WebKitWebDriver dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "bench/self_update.sh needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

minisign -G -W -p "$work/key.pub" -s "$work/key.key" >/dev/null
for version in 1.1.0 1.2.0; do
  "$root/scripts/package.sh" --secret-key "$work/key.key" --version "$version" --build "$build" \
    --output "$work/$version" >/dev/null
done
ninja -C "$build" korvash-community-server >/dev/null

# The package of 1.2.0 grown to 100 MiB by a file of random bytes beside the program, signed anew.
platform=linux-$(uname -m)
name=korvash-launcher-1.2.0
mkdir "$work/big"
tar -xzf "$work/1.2.0/$name-$platform.tar.gz" -C "$work/big"
small=$(stat -c %s "$work/1.2.0/$name-$platform.tar.gz")
mkdir -p "$work/big/$name/share/korvash-launcher"
head -c $((100 * 1024 * 1024 - small)) /dev/urandom >"$work/big/$name/share/korvash-launcher/payload.bin"
package=$work/big/$name-$platform.tar.gz
tar -czf "$package" -C "$work/big" "$name"
minisign -S -s "$work/key.key" -m "$package" -t "korvash-launcher 1.2.0 $platform" >/dev/null
echo "package: $(($(stat -c %s "$package") / 1024 / 1024)) MiB"

(cd "$root/tests/e2e" && { [[ -d node_modules ]] || npm ci --no-audit --no-fund >/dev/null; })
KORVASH_LAUNCHER=$build/src/main/korvash-launcher \
  KORVASH_COMMUNITY_SERVER=$build/tools/community_server/korvash-community-server \
  node "$root/bench/self_update.mjs" "$work/1.1.0/korvash-launcher-1.1.0-$platform.tar.gz" "$package" "$package.minisig" \
  "$work/key.pub" "$runs"
