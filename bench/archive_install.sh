#!/usr/bin/env bash
# Extracts a 1 GiB tar.gz edition with the launcher's extraction and with `tar -xzf`, taking turns in the
# same run, and prints the speed ratio (above 1: the launcher is faster). The edition mixes files that
# compress (text) and files that do not (random bytes, like packed game data), large and small. Works in
# the system's temporary folder (TMPDIR), where it needs about 3 GiB.
# Usage: bench/archive_install.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_targets bench_archive_install
ours=$(cd "$build/bench" && pwd)/bench_archive_install

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game/data" "$work/game/text" "$work/game/small"

# 1 GiB in all: 64 files of 8 MiB of random bytes, 60 of 8 MiB of text, 2,048 files of 16 KiB.
for i in $(seq 1 64); do head -c $((8 << 20)) /dev/urandom >"$work/game/data/pack$i.bin"; done
for i in $(seq 1 60); do head -c $((6 << 20)) /dev/urandom | base64 -w 100 >"$work/game/text/script$i.txt"; done
head -c $((2048 << 14)) /dev/urandom | split -b $((16 << 10)) -a 4 - "$work/game/small/part"
tar -C "$work/game" -czf "$work/edition.tar.gz" .
echo "archive: $(du -h "$work/edition.tar.gz" | cut -f1) compressed, $(du -sh "$work/game" | cut -f1) extracted"

# Both must give the same files.
mkdir -p "$work/check"
"$ours" "$work/edition.tar.gz" "$work/check"
diff -r "$work/game" "$work/check" >/dev/null
rm -rf "$work/check" "$work/game"

hyperfine -N --warmup 1 --runs 5 --export-csv "$work/times.csv" \
  --prepare "sh -c 'rm -rf $work/out && mkdir $work/out'" \
  -n launcher "$ours $work/edition.tar.gz $work/out" \
  -n tar "tar -xzf $work/edition.tar.gz -C $work/out"

awk -F, 'NR > 1 { median[$1] = $4 }
  END { printf "extraction vs tar -xzf: %.2fx (target >= 0.9)\n", median["tar"] / median["launcher"] }' \
  "$work/times.csv"
