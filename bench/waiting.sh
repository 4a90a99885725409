# Sourced by the benchmark scripts: waits with a time limit, so that a helper that does not start or does
# not end stops the benchmark with a message instead of keeping it waiting for ever.

# wait_until <what> <seconds> <command...>: runs the command every 50 ms until it succeeds; after
# <seconds> it fails, saying what it waited for.
wait_until() {
  local what=$1 deadline=$((SECONDS + $2))
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || { echo "timed out waiting for $what" >&2; return 1; }
    sleep 0.05
  done
}

# end_processes <pid>...: asks the processes to end, gives them 10 s, then kills those still there; reaps
# those that are the script's own.
end_processes() {
  local pid
  kill "$@" 2>/dev/null || true
  wait_until "the processes $* to end" 10 none_running "$@" || kill -KILL "$@" 2>/dev/null || true
  for pid; do wait "$pid" 2>/dev/null || true; done
}

none_running() { # <pid>...
  local pid
  for pid; do kill -0 "$pid" 2>/dev/null && return 1; done
  return 0
}
