# Sourced by the benchmark scripts: the memory of a program with its WebKit processes (the process tree
# of its pid), read from /proc as PSS, the part of it that is the programs' own (anonymous and shared
# memory, not the libraries' files) and RSS.

tree_pids() { # <pid>: the pid and all its descendants, whichever thread started them
  local child
  echo "$1"
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do tree_pids "$child"; done
}

memory_of() { # <pid>...: "<PSS> <own PSS> <RSS>" in KiB, summed over the processes
  local pid
  for pid; do cat /proc/"$pid"/smaps_rollup 2>/dev/null; done |
    awk '$1 == "Pss:" { pss += $2 } $1 == "Pss_Anon:" || $1 == "Pss_Shmem:" { own += $2 } $1 == "Rss:" { rss += $2 }
      END { print pss + 0, own + 0, rss + 0 }'
}

# settled_memory <pid>: sets `pids` to the tree of the running program and `memory` to "<PSS> <own PSS>
# <RSS>" in KiB, summed over it, once its memory has settled: sampled every half second from two seconds
# on until the programs' own part (which other programs on the machine do not share) stays within 2 %
# for two seconds, for at most 30 s.
settled_memory() {
  local samples=() tries low high sample
  sleep 2
  for ((tries = 0; tries < 60; tries++)); do
    mapfile -t pids < <(tree_pids "$1")
    memory=$(memory_of "${pids[@]}")
    read -r _ sample _ <<<"$memory"
    samples+=("$sample")
    if ((${#samples[@]} >= 5)); then
      low=${samples[-1]} high=${samples[-1]}
      for sample in "${samples[@]: -5}"; do
        ((sample < low)) && low=$sample
        ((sample > high)) && high=$sample
      done
      (((high - low) * 50 <= high)) && return
    fi
    sleep 0.5
  done
}
