#!/bin/sh
# Installs this package of the Korvash Launcher for the current user, beside the versions already there:
#   $root/versions/<version>/   this folder, copied
#   $root/current               a link to the version that starts, switched with one rename
# with $root = $KORVASH_INSTALL_ROOT, else ${XDG_DATA_HOME:-~/.local/share}/korvash-launcher; then the
# program in ~/.local/bin, the desktop entry and the icon, all pointing through `current`, so that the
# launcher's own updates need nothing more.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$here")
version=${name#korvash-launcher-}
case $version in
  '' | *[!0-9.]* | "$name") echo "This folder is not an unpacked package (korvash-launcher-<version>)." >&2; exit 1 ;;
esac
data=${XDG_DATA_HOME:-$HOME/.local/share}
root=${KORVASH_INSTALL_ROOT:-$data/korvash-launcher}
bin=$HOME/.local/bin

mkdir -p "$root/versions"
if [ ! -x "$root/versions/$version/bin/korvash-launcher" ]; then
  partial="$root/versions/.$version.partial"
  rm -rf "$partial" "$root/versions/$version"
  cp -R "$here" "$partial"
  mv "$partial" "$root/versions/$version"
fi
ln -sfn "versions/$version" "$root/.current.new"
mv -T "$root/.current.new" "$root/current"

program=$root/current/bin/korvash-launcher
mkdir -p "$bin" "$data/applications" "$data/icons/hicolor/128x128/apps"
ln -sfn "$program" "$bin/korvash-launcher"
sed "s|^Exec=.*|Exec=$program|" "$root/current/share/applications/net.korvash.launcher.desktop" \
  >"$data/applications/net.korvash.launcher.desktop"
ln -sfn "$root/current/share/icons/hicolor/128x128/apps/net.korvash.launcher.png" \
  "$data/icons/hicolor/128x128/apps/net.korvash.launcher.png"
echo "Korvash Launcher $version is installed: $program"
