# Sourced by the benchmarks that unpack a mod package. write_mod_package <folder> <zip>: writes a mod's
# files into <folder>/Mod and packs that folder, deflated, into <zip>: 4 archives of 112 MiB of random
# bytes (like packed game data), 8 settings files of 2 MiB and 16 text files of 4 MiB (base64 text, which
# deflates to about three quarters), about 512 MiB once packed. Needs bsdtar.
write_mod_package() {
  local mod=$1/Mod i
  mkdir -p "$mod/archives" "$mod/cfg" "$mod/docs"
  for i in $(seq 1 4); do head -c $((112 << 20)) /dev/urandom >"$mod/archives/resourcesBench$i.k7z"; done
  for i in $(seq 1 8); do head -c $((1536 << 10)) /dev/urandom | base64 -w 100 >"$mod/cfg/settings$i.xml"; done
  for i in $(seq 1 16); do head -c $((3 << 20)) /dev/urandom | base64 -w 100 >"$mod/docs/notes$i.txt"; done
  bsdtar -C "$1" --format zip --options zip:compression=deflate -cf "$2" Mod
}
