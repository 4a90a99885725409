#!/usr/bin/env bash
# Builds the launcher's package for this platform and signs it with minisign:
#   <output>/korvash-launcher-<version>-linux-x86_64.tar.gz          the package
#   <output>/korvash-launcher-<version>-linux-x86_64.tar.gz.minisig  its signature
# The package holds one folder, korvash-launcher-<version>, with bin/korvash-launcher, the desktop entry,
# the icon and install.sh, which installs it for the current user (see packaging/linux/install.sh). The
# program is built with the version and with the public key of the signing key as its update key, so
# it accepts the updates that this key signs.
#
#   scripts/package.sh --secret-key <minisign secret key> [--version <x.y.z>] [--build <folder>]
#                      [--output <folder>] [-- <more cmake options>]
# The secret key must have no password, or minisign asks for it. The build folder (build/package by
# default) is configured when needed; further cmake options go after "--".
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(korvash_launcher VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
build=$source_dir/build/package
output=$source_dir/build/packages
secret_key=""
while (($#)); do
  case $1 in
    --secret-key) secret_key=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "Unknown option $1 (see the head of $0)" >&2; exit 2 ;;
  esac
done
[[ -n $secret_key ]] || { echo "Name the signing key with --secret-key (minisign -G makes one)." >&2; exit 2; }
command -v minisign >/dev/null || { echo "scripts/package.sh needs minisign (scripts/install-deps.sh)" >&2; exit 1; }

platform=linux-$(uname -m)
name=korvash-launcher-$version
package=$output/$name-$platform.tar.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The public key from the secret one, as the Base64 text of its file that the build carries.
minisign -R -s "$secret_key" -p "$work/key.pub" >/dev/null
public_key=$(base64 -w0 "$work/key.pub")

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVASH_BUILD_TESTS=OFF "$@"
fi
cmake "$build" -DKORVASH_VERSION="$version" -DKORVASH_UPDATER_PUBLIC_KEY="$public_key" "$@" >/dev/null
ninja -C "$build" korvash-launcher

stage=$work/$name
install -D -m 755 "$build/src/main/korvash-launcher" "$stage/bin/korvash-launcher"
strip --strip-debug "$stage/bin/korvash-launcher"
install -D -m 644 "$source_dir/packaging/linux/net.korvash.launcher.desktop" \
  "$stage/share/applications/net.korvash.launcher.desktop"
install -D -m 644 "$source_dir/icons/128x128.png" "$stage/share/icons/hicolor/128x128/apps/net.korvash.launcher.png"
install -D -m 755 "$source_dir/packaging/linux/install.sh" "$stage/install.sh"

mkdir -p "$output"
tar -czf "$package" -C "$work" --owner=0 --group=0 --numeric-owner --sort=name "$name"
# The trusted comment names the release, which the updater checks, so that this signature vouches for
# this version on this platform only.
minisign -S -s "$secret_key" -m "$package" -x "$package.minisig" -t "korvash-launcher $version $platform" >/dev/null
echo "$package"
