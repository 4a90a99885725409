#!/usr/bin/env bash
# Downloads a 1 GiB body over loopback with download_with_progress (progress events counted) and with
# `curl -o` from the same server in the same run, prints the throughput ratio (above 1: ours is faster)
# and the peak memory of our process.
# Usage: bench/download_ratio.sh [build folder; configured with -DKORVASH_BUILD_BENCH=ON when missing]
set -euo pipefail

source "$(dirname "$0")/build_targets.sh"
source "$(dirname "$0")/waiting.sh"
build_targets bench_download bench_body_server
size=$((1 << 30))
memory_limit_kib=$((64 * 1024))

work=$(mktemp -d)
server=""
trap '[[ -n $server ]] && kill "$server"; rm -rf "$work"' EXIT
"$build/bench/bench_body_server" "$size" >"$work/port" &
server=$!
wait_until "bench_body_server to listen" 30 test -s "$work/port"
url="http://127.0.0.1:$(cat "$work/port")/body"

report=$("$build/bench/bench_download" "$url" "$work/ours.bin" 2>&1)
curl -s -o "$work/curl.bin" "$url"
cmp "$work/ours.bin" "$work/curl.bin"
read -r _ events _ bytes _ peak_kib <<<"$report"
if ((bytes != size)); then
  echo "the last event reported $bytes bytes of $size" >&2
  exit 1
fi

hyperfine -N --warmup 1 --runs 5 --export-csv "$work/times.csv" \
  -n download_with_progress "$build/bench/bench_download $url $work/ours.bin" \
  -n "curl -o" "curl -s -o $work/curl.bin $url"

awk -F, 'NR > 1 { median[$1] = $4 }
  END { printf "download_with_progress vs curl -o: %.2fx (target >= 0.8)\n", median["curl -o"] / median["download_with_progress"] }' \
  "$work/times.csv"
echo "progress events: $events"
verdict=$( ((peak_kib < memory_limit_kib)) && echo "under" || echo "OVER")
echo "peak memory: $((peak_kib / 1024)) MiB ($verdict the 64 MiB limit)"
