#!/usr/bin/env bash
# frames_table.sh [--readme]: frame times of all 61 rooms, drawn headless
# through the offscreen GL at 1280x720 with the dog running. Levels replay
# the autoplayer's perfect route; the menu rooms get a scripted walk over
# their buttons. Prints a table of median, p99, max and the first frame
# after entering (the room's set-up plus its first picture) per room, then
# start-up to the first profile-select frame with Mesa's shader cache warm
# and empty. --readme also puts the table into README.md's "Frame times".
#
# Environment: JOBS (parallel rooms, default 1: rooms run side by side share
# the rasteriser's threads, and their figures say more of each other than of
# the room), STEPS (cap on each room's steps, default 600), SIM and BOT (the
# programs).
set -euo pipefail
cd "$(dirname "$0")/../.."
readme=0
[ "${1:-}" = "--readme" ] && readme=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
sim=${SIM:-build/release/tools/pobbel-sim/pobbel-sim}
bot=${BOT:-build/release/tools/pobbel-bot/pobbel-bot}
jobs=${JOBS:-1}
cap=${STEPS:-600}
work=$(mktemp -d "${TMPDIR:-/tmp}/pobbel-frames-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A run round a small square on a menu: right, down, left, up, each held
# for 10 steps, never Enter or Escape.
menu_script() {
  local keys=(39 40 37 38) s=10 i=0
  while [ "$s" -lt "$1" ]; do
    echo "$s key_down ${keys[i % 4]}"
    echo "$((s + 10)) key_up ${keys[i % 4]}"
    s=$((s + 12))
    i=$((i + 1))
  done
}


room_name() {
  local named=(intro profile_select delete_profile level_select settings about stats facts
    challenges demo_menu trailer_ending tutorial)
  if [ "$1" -le 11 ]; then echo "${named[$1]}"; else echo "level_$(($1 - 11))"; fi
}

# One room: its input, then the timed run. Writes $work/N.line and N.times.
run_room() {
  local r=$1 in="$work/$1.in" steps
  mkdir -p "$work/$r.save" "$work/$r.bot"
  if [ "$r" -ge 11 ]; then
    timeout 300 "$bot" --room "$r" --route perfect --save-dir "$work/$r.bot" \
      --input-out "$in" >"$work/$r.bot.txt" 2>&1 || true
  fi
  if [ ! -s "$in" ]; then
    menu_script "$cap" >"$in"
    steps=$cap
  else
    # One step past the last event, at most the cap.
    steps=$(awk '!/^#/ && NF { s = $1 } END { print s + 1 }' "$in")
    [ "$steps" -gt "$cap" ] && steps=$cap
  fi
  "$sim" --size 1280x720 --save-dir "$work/$r.save" --room "$r" --input "$in" --steps "$steps" \
    --draw --frame-stats --frame-times "$work/$r.times" 2>"$work/$r.err" | tail -1 >"$work/$r.line" ||
    echo "failed" >"$work/$r.line"
}
export -f run_room menu_script
export work sim bot cap

seq 0 60 | xargs -P "$jobs" -I{} bash -c 'run_room {}'

field() {  # field N NAME: the value after NAME on room N's line
  awk -v n="$2" '{for (i = 1; i < NF; ++i) if ($i == n) { print $(i + 1); exit }}' "$work/$1.line"
}

# Start-up alone, nothing else of ours running: the game from nothing to the
# first profile-select frame.
startup() {
  mkdir -p "$work/start.save"
  "$sim" --size 1280x720 --save-dir "$work/start.save" --room 1 --steps 1 --draw --frame-stats |
    tail -1 | awk '{ print $NF }'
}
export MESA_SHADER_CACHE_DIR="$work/shader-cache"
cold=$(startup)
warm=$(startup)

table() {
  echo "| Room | Name | Frames | Median ms | p99 ms | Max ms | First frame ms |"
  echo "|---|---|---|---|---|---|---|"
  for r in $(seq 0 60); do
    if grep -q '^frames' "$work/$r.line"; then
      echo "| $r | $(room_name "$r") | $(field "$r" frames) | $(field "$r" median) | $(field "$r" p99) |" \
        "$(field "$r" max) | $(head -1 "$work/$r.times" | awk '{ printf "%.2f", $1 }') |"
    else
      echo "| $r | $(room_name "$r") | failed: $(head -c 80 "$work/$r.err" | tr '\n' ' ') | | | | |"
    fi
  done
  echo
  echo "Start-up to the first profile-select frame: ${cold} ms with Mesa's shader cache empty," \
    "${warm} ms warm (target 500 ms). Frame target: p99 at most 16.7 ms; first frame after" \
    "entering at most 50 ms."
}

out=$(table)
echo "$out"
if [ "$readme" -eq 1 ]; then
  gl=
  if command -v glxinfo >/dev/null; then
    gl=$(glxinfo -B 2>/dev/null | sed -n 's/.*OpenGL renderer string: //p' | head -1 || true)
  fi
  header="Measured $(date +%Y-%m-%d) by \`tools/bench/frames_table.sh --readme\` on ${gl:-Mesa llvmpipe}"
  if [ "$jobs" -eq 1 ]; then at="one room at a time"; else at="$jobs rooms at a time"; fi
  header+=" ($(nproc) threads, load average $(cut -d' ' -f1 /proc/loadavg) at the end, $at;"
  header+=" a shared machine, so take the figures as rough)."
  awk -v head="$header" -v table="$out" '
    /<!-- frames-table begin -->/ { print; print head; print ""; print table; skip = 1; next }
    /<!-- frames-table end -->/ { skip = 0 }
    !skip { print }' README.md >"$work/README.md"
  cp "$work/README.md" README.md
fi
