# Sourced by the patch benchmarks, after `dist_server` is set: game folders of random bytes, and an edition
# published and served by korvash-dist-server on loopback.
source "$(dirname "${BASH_SOURCE[0]}")/waiting.sh"

# fill_game_folder FOLDER COUNT FOLDERS SIZE: COUNT files of SIZE random bytes, spread over FOLDERS
# sub-folders of FOLDER.
fill_game_folder() {
  local game=$1 count=$2 folders=$3 size=$4 folder
  for ((folder = 0; folder < folders; folder++)); do
    mkdir -p "$game/data$folder"
    head -c $((size * count / folders)) /dev/urandom | split -a 3 -d -b "$size" - "$game/data$folder/part"
  done
}

# serve_edition GAME WORK: publishes GAME as the edition "latest" in WORK/tree and serves it. Sets `server`
# (its pid, for the caller's exit trap) and `edition_url` (the edition's address).
serve_edition() {
  "$dist_server" publish "$1" "$2/tree" --profile latest --version 1.0 --no-archives >/dev/null
  "$dist_server" serve "$2/tree" >"$2/address" &
  server=$!
  wait_until "korvash-dist-server to listen" 60 test -s "$2/address"
  edition_url="$(head -n 1 "$2/address")/lr1/x86_64/latest"
}
