#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the launcher and starts it with the two services it talks to
# standing in on loopback: the distribution server with a demo edition of the game, and the community web
# service with its demo news, catalogue and accounts. Both end when the launcher ends.
#
# KORVASH_DISTRIBUTION_URL or KORVASH_COMMUNITY_URL, when set, point the launcher at that service
# instead, and its stand-in is not started:
#   KORVASH_COMMUNITY_URL=http://127.0.0.1:8081 scripts/run.sh
# Arguments are handed to the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVASH_BUILD_TESTS=OFF
ninja -C build/release korvash-launcher korvash-dist-server korvash-community-server

launcher=build/release/src/main/korvash-launcher
if [[ -n ${KORVASH_DISTRIBUTION_URL:-} && -n ${KORVASH_COMMUNITY_URL:-} ]]; then
  exec "$launcher" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korvash-run-XXXXXX")
stand_ins=()
finish() {
  for pid in "${stand_ins[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${stand_ins[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits until the stand-in with pid $2 has written its base address as the first line of the file $1.
base_address_of() {
  local line
  for _ in $(seq 300); do
    if IFS= read -r line < "$1" 2>/dev/null && [[ $line == http://* ]]; then
      echo "$line"
      return
    fi
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  echo "The stand-in server $3 did not start." >&2
  exit 1
}

# The demo edition: a few game files, a game that runs for a minute, published as the stable and the test
# edition.
publish_demo_editions() {
  local game=$work/game
  mkdir -p "$game/game/maps"
  cat > "$game/korvash.exe" <<'EOF'
#!/bin/sh
# The demo edition's game: it stands in for the real one and ends by itself after a minute.
echo "Korvash (demo edition) runs in $(pwd) and ends in 60 seconds."
exec sleep 60
EOF
  chmod +x "$game/korvash.exe"
  printf 'Korvash, demo edition.\n' > "$game/README.txt"
  printf 'set r_fullscreen 0\n' > "$game/game/config.cfg"
  printf 'A small demo map.\n' > "$game/game/maps/first_steps.map"
  # Enough bytes that an install shows its progress.
  head -c 3000000 /dev/urandom > "$game/game/base.k7z"
  printf 'Demo editions of the stand-in distribution server.\n' > "$work/general_change_log.txt"
  local profile version
  for profile in latest beta; do
    version=$([[ $profile == latest ]] && echo 1.0.3 || echo 1.1.0)
    printf 'Version %s\n\n- A demo edition, published by scripts/run.sh.\n' "$version" > "$work/change_log.txt"
    build/release/tools/dist_server/korvash-dist-server publish "$game" "$work/tree" --profile "$profile" \
      --version "$version" --change-log "$work/change_log.txt" --general-change-log "$work/general_change_log.txt" \
      > /dev/null
  done
}

if [[ -z ${KORVASH_DISTRIBUTION_URL:-} ]]; then
  publish_demo_editions
  build/release/tools/dist_server/korvash-dist-server serve "$work/tree" > "$work/dist.log" &
  stand_ins+=($!)
  KORVASH_DISTRIBUTION_URL=$(base_address_of "$work/dist.log" "$!" korvash-dist-server)
  export KORVASH_DISTRIBUTION_URL
  echo "Stand-in distribution server: $KORVASH_DISTRIBUTION_URL"
fi

if [[ -z ${KORVASH_COMMUNITY_URL:-} ]]; then
  # Its output, the mails with their verification links among it, shows here as well.
  build/release/tools/community_server/korvash-community-server serve tools/community_server/demo \
    --outbox "$work/outbox" > >(tee "$work/community.log") &
  stand_ins+=($!)
  KORVASH_COMMUNITY_URL=$(base_address_of "$work/community.log" "$!" korvash-community-server)
  export KORVASH_COMMUNITY_URL
  echo "Stand-in community service: $KORVASH_COMMUNITY_URL (demo accounts: ashwalker@demo.korvash.test," \
    "and grimtusk@demo.korvash.test, who is banned; both with the password Ember-Trail-42)"
fi

"$launcher" "$@"
