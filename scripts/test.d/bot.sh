#!/usr/bin/env bash
# The autoplayer plays the tutorial and every level, the couch route and
# the perfect route, side by side. A designed level (its room file says
# `check strict`; the tutorial always) that it cannot finish fails the run;
# a level still a stand-in, or one in tools/pobbel-bot/known-failures.txt,
# is listed. The runs and a report table land in
# build/release/bot-runs/ (tools/pobbel-bot/report.sh keeps the table).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build --preset release --target pobbel-bot >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
bot=build/release/tools/pobbel-bot/pobbel-bot
out=build/release/bot-runs
rm -rf "$out"
mkdir -p "$out"
room_file() {
  if [ "$1" -eq 11 ]; then echo data/rooms/rm_tutorial.txt; else echo "data/rooms/rm_level_$(($1 - 11)).txt"; fi
}
for r in $(seq 11 60); do
  for route in couch perfect; do echo "$r $route"; done
done | BOT="$bot" OUT="$out" xargs -P "$(nproc)" -n 2 sh -c \
  'timeout 150 "$BOT" --room "$0" --route "$1" --bench > "$OUT/$0-$1.txt" 2>&1 || true'
failed=0
pending=()
known=()
for r in $(seq 11 60); do
  f=$(room_file "$r")
  designed=0
  if [ "$r" -eq 11 ] || grep -q '^check strict' "$f" 2>/dev/null; then designed=1; fi
  for route in couch perfect; do
    res="$out/$r-$route.txt"
    if ! grep -q "finished 1" "$res" 2>/dev/null; then
      line=$(grep -m1 "^room" "$res" 2>/dev/null || echo "room $r route $route: no result (timed out)")
      if grep -q "^$r $route " tools/pobbel-bot/known-failures.txt; then
        known+=("$f ($route)")
      elif [ "$designed" -eq 1 ]; then
        echo "bot: $f: cannot finish: $line" >&2
        failed=1
      else
        pending+=("$f ($route)")
      fi
    fi
  done
done
bash tools/pobbel-bot/table.sh "$out" > "$out/REPORT.md"
if [ ${#known[@]} -gt 0 ]; then
  echo "bot: known failures (tools/pobbel-bot/known-failures.txt): ${known[*]}" >&2
fi
if [ ${#pending[@]} -gt 0 ]; then
  echo "bot: stand-in levels not finished (pending): ${pending[*]}" >&2
fi
exit "$failed"
