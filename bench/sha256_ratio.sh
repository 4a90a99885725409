#!/usr/bin/env bash
# Hashes one 1 GiB file with file_sha256, sha256sum and `openssl dgst -sha256` in the same run and
# prints the throughput ratios (above 1: file_sha256 is faster).
# Usage: bench/sha256_ratio.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_targets bench_file_sha256
ours="$build/bench/bench_file_sha256"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c $((1 << 30)) /dev/urandom >"$work/data.bin"

if [[ $("$ours" "$work/data.bin" | cut -d' ' -f1) != $(sha256sum "$work/data.bin" | cut -d' ' -f1) ]]; then
  echo "file_sha256 and sha256sum disagree" >&2
  exit 1
fi

hyperfine -N --warmup 1 --runs 5 --export-csv "$work/times.csv" \
  -n file_sha256 "$ours $work/data.bin" \
  -n sha256sum "sha256sum $work/data.bin" \
  -n openssl "openssl dgst -sha256 $work/data.bin"

# Ratios of median times, reference over ours: the throughput of ours in units of the reference's.
awk -F, 'NR > 1 { median[$1] = $4 }
  END {
    printf "file_sha256 vs sha256sum:          %.2fx (target >= 3)\n", median["sha256sum"] / median["file_sha256"]
    printf "file_sha256 vs openssl dgst -sha256: %.2fx (target >= 0.9)\n", median["openssl"] / median["file_sha256"]
  }' "$work/times.csv"
