#!/usr/bin/env bash
# Starts the launcher and a bare reference (bench_bare_web_view: a GTK window of the same size whose
# web view shows one static page without a script) taking turns in the same run, on an X display and a
# session bus of the script's own, each start with fresh user folders, so every launcher start is a
# first start. Prints the medians of:
# - the time from starting the program to the page's first contentful paint (WebKit's own paint time,
#   which both programs log), for both, and their ratio;
# - the launcher's time from its start to the reply to `init` going to the page;
# - the memory once the start page shows and has settled, as PSS summed over the program and its
#   WebKit processes (the process tree of the started pid), for both, and their ratio; also the part
#   of it that is the programs' own (anonymous and shared memory, not the libraries' files) and RSS;
# and the gzip size of the front end's scripts as built into the program.
# Usage: bench/startup.sh [build folder; switched to build the desktop program when it does not]
set -euo pipefail
export LC_ALL=C # a dot in $EPOCHREALTIME and in the figures

source "$(dirname "$0")/build_targets.sh"
source "$(dirname "$0")/waiting.sh"
source "$(dirname "$0")/tree_memory.sh"
build_app_targets korvash-launcher bench_bare_web_view
launcher=$(realpath "$build/src/main/korvash-launcher")
bare=$(realpath "$build/bench/bench_bare_web_view")
bare_page=$(realpath "$(dirname "$0")/bare_page.html")
scripts=("$build"/src/main/ui-dist/assets/*.js)
runs=5

for tool in Xvfb dbus-run-session gzip; do
  command -v "$tool" >/dev/null || { echo "bench/startup.sh needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
display_server="" session="" program=""
stop() {
  local pid pids=()
  for pid in "$program" "$session" "$display_server"; do [[ -n $pid ]] && pids+=("$pid"); done
  end_processes "${pids[@]}"
  rm -rf "$work"
}
trap stop EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" 2>/dev/null &
display_server=$!
wait_until "Xvfb to choose a display" 60 grep -q . "$work/display"
display=:$(cat "$work/display")
# The session bus lives as long as the shell inside it, which prints its pid and the bus's address.
dbus-run-session -- sh -c 'echo "$$ $DBUS_SESSION_BUS_ADDRESS"; exec sleep infinity' >"$work/bus" 2>/dev/null &
wait_until "the session bus" 60 grep -q . "$work/bus"
read -r session bus_address <"$work/bus"

# <epoch seconds> <log> <words before " at <ms since the epoch>">: milliseconds from the start to then
logged_after() {
  awk -v start="$1" -v words="$3 at" '
    index($0, words) { time = substr($0, index($0, words) + length(words)); printf "%.0f\n", time - start * 1000; exit }
  ' "$2"
}

logged_or_ended() { # <words> <log>
  grep -q "$1" "$2" || ! kill -0 "$program" 2>/dev/null
}

# <name> <words the log shows when the page is ready...> -- <program and arguments>: one start with
# fresh folders; appends "<name> <first paint ms> <init ms or -> <memory> <processes>" to the results.
measure() {
  local name=$1 ready=() words
  shift
  while [[ $1 != -- ]]; do ready+=("$1"); shift; done
  shift
  local run
  run=$(mktemp -d "$work/run.XXXXXX")
  mkdir -m 700 "$run"/{home,data,config,cache,runtime}
  local start=$EPOCHREALTIME
  env -i PATH="$PATH" LANG=C.UTF-8 DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus_address" \
    HOME="$run/home" XDG_DATA_HOME="$run/data" XDG_CONFIG_HOME="$run/config" XDG_CACHE_HOME="$run/cache" \
    XDG_RUNTIME_DIR="$run/runtime" NO_AT_BRIDGE=1 AT_SPI_BUS_ADDRESS="unix:path=$run/no-a11y-bus" \
    KORVASH_TRACE_STARTUP=1 "$@" >"$run/log" 2>&1 &
  program=$!
  for words in "${ready[@]}"; do
    wait_until "\"$words\" from $name" 60 logged_or_ended "$words" "$run/log"
    grep -q "$words" "$run/log" || { echo "$name logged no \"$words\":" >&2; cat "$run/log" >&2; return 1; }
  done
  local pids memory
  settled_memory "$program"
  local processes
  processes=$(for pid in "${pids[@]}"; do cat /proc/"$pid"/comm 2>/dev/null; done | sort | paste -sd,)
  end_processes "$program"
  program=""
  # WebKit's processes end once the program is gone.
  for pid in "${pids[@]:1}"; do
    wait_until "$name's process $pid to end" 60 test ! -e /proc/"$pid" || kill "$pid" 2>/dev/null || true
  done
  local paint init=-
  paint=$(logged_after "$start" "$run/log" "first contentful paint")
  [[ $name == launcher ]] && init=$(logged_after "$start" "$run/log" "reply to init sent")
  echo "$name $paint $init $memory $processes" >>"$work/results"
  rm -rf "$run"
}

launcher_once() { measure launcher "first contentful paint" "reply to init sent" -- "$launcher"; }
bare_once() { measure bare "first contentful paint" -- "$bare" "$bare_page"; }

# One start of each to warm the page cache, then rounds that take turns, each round in the other order.
launcher_once
bare_once
rm "$work/results"
for ((round = 1; round <= runs; round++)); do
  if ((round % 2)); then
    launcher_once
    bare_once
  else
    bare_once
    launcher_once
  fi
done

median() { # <name> <field>
  awk -v name="$1" -v field="$2" '$1 == name { print $field }' "$work/results" | sort -n |
    awk '{ value[NR] = $1 } END { print NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

echo "each start: program, first contentful paint (ms), init answered (ms), PSS, anonymous PSS, RSS (KiB), processes"
sed 's/^/  /' "$work/results"
awk -v runs="$runs" -v lp="$(median launcher 2)" -v bp="$(median bare 2)" -v li="$(median launcher 3)" \
  -v lm="$(median launcher 4)" -v bm="$(median bare 4)" -v lo="$(median launcher 5)" -v bo="$(median bare 5)" \
  -v lr="$(median launcher 6)" -v br="$(median bare 6)" \
  -v sb="$(cat "${scripts[@]}" | wc -c)" -v sg="$(cat "${scripts[@]}" | gzip -c | wc -c)" 'BEGIN {
  printf "medians of %d starts each, launcher against the bare web view:\n", runs
  printf "first contentful paint: %d ms against %d ms: %.2fx (target <= 1.5)\n", lp, bp, lp / bp
  printf "init answered:          %d ms after the launcher started\n", li
  printf "memory, PSS:            %.1f MiB against %.1f MiB: %.2fx (target <= 1.3)\n", lm / 1024, bm / 1024, lm / bm
  printf "  of it anonymous:      %.1f MiB against %.1f MiB: %.2fx\n", lo / 1024, bo / 1024, lo / bo
  printf "memory, RSS:            %.1f MiB against %.1f MiB: %.2fx\n", lr / 1024, br / 1024, lr / br
  printf "page script with gzip:  %.1f KiB (%.1f KiB as built) (target <= 250 KiB)\n", sg / 1024, sb / 1024
}'
