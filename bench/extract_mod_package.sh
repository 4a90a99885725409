#!/usr/bin/env bash
# Turns a 512 MiB zip mod package into the mod's staged files with extract_mod_package, and unpacks the
# same package with `bsdtar -xf` followed by the flat copy of its files with one `cp`, one after the
# other in the same run. Prints the speed ratio (above 1: the launcher is faster). The package holds a
# few large archives of random bytes (like packed game data) and some text files, deflated, in a folder
# of its own. Works in the system's temporary folder (TMPDIR), where it needs about 3 GiB.
# Usage: bench/extract_mod_package.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_targets bench_extract_mod_package
ours=$(cd "$build/bench" && pwd)/bench_extract_mod_package
if ! command -v bsdtar >/dev/null; then
  echo "bsdtar is missing (Debian package libarchive-tools)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mod="$work/package/Mod"
source "$(dirname "$0")/mod_package.sh"
write_mod_package "$work/package" "$work/pack.zip"
echo "package: $(du -h "$work/pack.zip" | cut -f1) packed, $(du -sh "$mod" | cut -f1) unpacked"

# The launcher unpacks into its scratch folder "extracted" of the staging folder and moves the files from
# there; the reference unpacks into a folder of its own and copies them. Before each run the package is
# put back in the staging folder and written to the disk, so that the launcher, which deletes it at the
# end, pays for deleting a file on the disk; the reference deletes nothing.
launcher="$work/launcher"
staging="$launcher/mods/latest/bench"
reference="$work/reference"
reset="rm -rf $staging $reference && mkdir -p $staging $reference/extracted $reference/staging && \
cp $work/pack.zip $staging/pack.zip && sync"
reference_run="bsdtar -xf $work/pack.zip -C $reference/extracted && \
find $reference/extracted -type f -exec cp -t $reference/staging {} +"

# Both must give the same files.
bash -c "$reset"
"$ours" "$launcher" bench pack.zip
bash -c "$reference_run"
diff -r "$reference/staging" "$staging"
rm -rf "$work/package"

hyperfine -N --warmup 1 --runs 9 --export-csv "$work/times.csv" --prepare "bash -c '$reset'" \
  -n launcher "$ours $launcher bench pack.zip" \
  -n reference "bash -c '$reference_run'"

awk -F, 'NR > 1 { median[$1] = $4 }
  END { printf "extract_mod_package vs bsdtar -xf and cp: %.2fx (target >= 0.9)\n", median["reference"] / median["launcher"] }' \
  "$work/times.csv"
