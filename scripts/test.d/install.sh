#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the prefix elsewhere,
# hides the source tree and plays a level through the installed simulator:
# nothing may depend on where the game was built. Also validates the
# desktop entry and the AppStream metadata.
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$(pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --build --preset release --target pobbel pobbel-sim >/dev/null
cmake --install build/release --prefix "$tmp/built" >/dev/null
mv "$tmp/built" "$tmp/moved"
prefix=$tmp/moved
fail() { echo "install: $*" >&2; exit 1; }

for f in bin/pobbel bin/pobbel-sim share/applications/pobbel.desktop \
         share/metainfo/net.mottlepuff.pobbel.metainfo.xml \
         share/icons/hicolor/256x256/pobbel.png share/icons/hicolor/16x16/pobbel.png \
         share/pobbel/data/rooms/rm_profile_select.txt share/pobbel/assets/textures/bck_title.png; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/pobbel.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/net.mottlepuff.pobbel.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$prefix/share/metainfo/net.mottlepuff.pobbel.metainfo.xml"
elif command -v appstream-util >/dev/null; then
  appstream-util validate-relax --nonet "$prefix/share/metainfo/net.mottlepuff.pobbel.metainfo.xml"
fi

"$prefix/bin/pobbel" --version | grep -q '^pobbel [0-9]' || fail "--version"
"$prefix/bin/pobbel" --help | grep -q -- '--data' || fail "--help"
set +e
"$prefix/bin/pobbel" --data "$tmp/nowhere" 2>"$tmp/err"; status=$?
set -e
[ $status -eq 1 ] && grep -q "$tmp/nowhere" "$tmp/err" || fail "a missing data folder must name it and exit 1"
mkdir -p "$tmp/not-ours/data"
set +e
"$prefix/bin/pobbel-sim" --data "$tmp/not-ours" --steps 1 2>"$tmp/err"; status=$?
set -e
[ $status -eq 1 ] && grep -q "cannot find the game's data" "$tmp/err" || fail "a folder without rooms must be refused"

# A level played headless from the installed copy: right along the start for
# a few seconds, then the room and the dog are printed.
script=$tmp/input.txt
printf '0 key_down 13\n2 key_up 13\n10 key_down 39\n200 key_up 39\n' >"$script"
cat >"$tmp/play.sh" <<PLAY
#!/usr/bin/env bash
exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \\
  "$prefix/bin/pobbel-sim" --save-dir "$tmp/save" --room 12 --steps 240 --input "$script" \\
  --print room --print instances=obj_player "\$@"
PLAY
chmod +x "$tmp/play.sh"
play() { "$tmp/play.sh" "$@"; }
if unshare -m true 2>/dev/null; then
  # The source tree is hidden under an empty folder while the copy plays.
  out=$(unshare -m sh -c 'mount -t tmpfs none "$1" && exec "$2"' sh "$src" "$tmp/play.sh" 2>"$tmp/err")
else
  out=$(play 2>"$tmp/err")
fi
echo "$out" | head -1 | grep -qx 12 || { cat "$tmp/err" >&2; fail "the installed simulator did not play level 1"; }
echo "$out" | grep -q obj_player || fail "no dog in the installed level"

# A data folder with a file missing: reported once, and the game goes on.
cp -r "$prefix/share/pobbel" "$tmp/data"
rm "$tmp/data/assets/textures/txt_coin.png"
out=$(play --data "$tmp/data" 2>"$tmp/err")
echo "$out" | head -1 | grep -qx 12 || fail "a missing texture stopped the game"
[ "$(grep -c 'txt_coin.png' "$tmp/err")" -eq 1 ] || { cat "$tmp/err" >&2; fail "the missing texture must be reported once"; }
# Broken rooms stop the game before it starts, naming the file and line.
cp -r "$prefix/share/pobbel" "$tmp/broken"
printf 'obj_wall 1\n' >>"$tmp/broken/data/rooms/rm_level_2.txt"
set +e
play --data "$tmp/broken" >/dev/null 2>"$tmp/err"; status=$?
set -e
[ $status -eq 1 ] && grep -q 'rm_level_2.txt:[0-9]*:' "$tmp/err" || { cat "$tmp/err" >&2; fail "a broken room must stop the game with its file and line"; }
echo "install: ok"
