#!/usr/bin/env bash
# Patches an installed edition that already matches its manifest (4,000 files, 2 GiB in all, in the page
# cache), so the run is the comparison alone, and hashes the same files with `openssl dgst -sha256`, one
# process per core, and with a sequential `sha256sum`, in the same run. Prints the throughput ratios
# (above 1: the patch is faster). The manifest comes from korvash-dist-server on loopback. Needs about
# 5 GiB free in the temporary folder (TMPDIR).
# Usage: bench/patch_compare.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_targets bench_patch korvash-dist-server
dist_server="$build/tools/dist_server/korvash-dist-server"
source "$(dirname "$0")/edition_server.sh"

count=4000
folders=40
file_size=$((((2 << 30) + count - 1) / count))
cores=$(nproc)

work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server"; rm -rf "$work"' EXIT

fill_game_folder "$work/game" "$count" "$folders" "$file_size"
serve_edition "$work/game" "$work"
manifest_url="$edition_url/manifest.json"

find "$work/game" -type f -print0 >"$work/files"
report=$("$build/bench/bench_patch" "$manifest_url" "$work/game" "$work/temp" 2>&1)
if [[ $report != "repaired 0 skipped 0 events 2" ]]; then
  echo "the patch of a matching edition did not only compare: $report" >&2
  exit 1
fi

hyperfine -N --warmup 1 --runs 5 --export-csv "$work/times.csv" \
  -n patch "$build/bench/bench_patch $manifest_url $work/game $work/temp" \
  -n openssl "xargs -0 -a $work/files -P $cores -n $(((count + cores - 1) / cores)) openssl dgst -sha256" \
  -n sha256sum "xargs -0 -a $work/files sha256sum"

# Ratios of median times, reference over ours: the throughput of ours in units of the reference's.
awk -F, -v cores="$cores" 'NR > 1 { median[$1] = $4 }
  END {
    printf "patch comparison vs openssl dgst -sha256 (xargs -P %d): %.2fx (target >= 0.8)\n", cores, median["openssl"] / median["patch"]
    printf "patch comparison vs sequential sha256sum:            %.2fx (target >= 4)\n", median["sha256sum"] / median["patch"]
  }' "$work/times.csv"
