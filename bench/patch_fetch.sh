#!/usr/bin/env bash
# Patches an installed edition whose 500 files of 1 MiB all differ from the published ones, so every file
# is fetched from korvash-dist-server on loopback, checked and moved into place, and fetches the same
# addresses with one `curl` process, one after another over one connection, in the same run. Prints the
# throughput ratio (above 1: the patch is faster). Needs about 3 GiB free in the temporary folder (TMPDIR).
# Usage: bench/patch_fetch.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
build_targets bench_patch korvash-dist-server
dist_server="$build/tools/dist_server/korvash-dist-server"
source "$(dirname "$0")/edition_server.sh"

count=500
folders=10
file_size=$((1 << 20))

work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server"; rm -rf "$work"' EXIT

# The published edition and an installed one with the same names and other bytes.
for edition in published changed; do
  fill_game_folder "$work/$edition" "$count" "$folders" "$file_size"
done
serve_edition "$work/published" "$work"
base_url=$edition_url

(cd "$work/published" && find . -type f -printf '%P\n') | while read -r file; do
  printf 'url = "%s/files/%s"\noutput = "%s/curl/%s"\n' "$base_url" "$file" "$work" "$file"
done >"$work/curl.config"
echo "create-dirs" >>"$work/curl.config"

reset_game="rm -rf $work/game $work/temp $work/curl && cp -a $work/changed $work/game"
bash -c "$reset_game"
report=$("$build/bench/bench_patch" "$base_url/manifest.json" "$work/game" "$work/temp" 2>&1)
if [[ $report != "repaired $count skipped 0 "* ]]; then
  echo "the patch did not repair every file: $report" >&2
  exit 1
fi
diff -r "$work/published" "$work/game" -x manifest.json
curl -s -K "$work/curl.config"
diff -r "$work/published" "$work/curl"

hyperfine -N --warmup 1 --runs 5 --prepare "bash -c '$reset_game'" --export-csv "$work/times.csv" \
  -n patch "$build/bench/bench_patch $base_url/manifest.json $work/game $work/temp" \
  -n curl "curl -s -K $work/curl.config"

awk -F, 'NR > 1 { median[$1] = $4 }
  END { printf "patch fetch vs one curl over one connection: %.2fx (target >= 0.8)\n", median["curl"] / median["patch"] }' \
  "$work/times.csv"
