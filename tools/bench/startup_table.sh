#!/usr/bin/env bash
# startup_table.sh: how long the game takes to show something. Prints
# start-up (process start to the first profile-select frame) with Mesa's
# shader cache empty and warm, then, for each of the 61 rooms, its first
# frame after entering (the room's set-up plus its first picture, drawn
# headless through the offscreen GL at 1280x720) with the cache empty and
# warm. Each figure is the median of REPEAT runs, printed beside its
# target: start-up at most 500 ms, a room's first frame at most 50 ms.
#
# Environment: REPEAT (runs per figure, default 5 for start-up, 3 for the
# rooms), JOBS (rooms measured at a time, default 1: the figures are
# timings), ROOMS (the rooms, default "$(seq 0 60)"), SIM (the program).
set -euo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
unset MESA_SHADER_CACHE_DISABLE
sim=${SIM:-build/release/tools/pobbel-sim/pobbel-sim}
jobs=${JOBS:-1}
rooms=${ROOMS:-$(seq 0 60)}
work=$(mktemp -d "${TMPDIR:-/tmp}/pobbel-startup-XXXXXX")
trap 'rm -rf "$work"' EXIT

# field LINE NAME: the value after NAME in a --frame-stats line.
field() {
  awk -v n="$2" '{for (i = 1; i < NF; ++i) if ($i == n) { print $(i + 1); exit }}' <<<"$1"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "failed"; else printf "%.1f", v[int((NR + 1) / 2)] }'
}

# run ROOM SAVE: one run into ROOM, one step drawn; prints the frame-stats
# line.
run() {
  "$sim" --size 1280x720 --save-dir "$2" --room "$1" --steps 1 --draw --frame-stats \
    2>/dev/null | tail -1
}

# The first (and only) frame's time of a frame-stats line.
frame_ms() {
  awk '{ for (i = 1; i < NF; ++i) if ($i == "max") { print $(i + 1); exit } }'
}

# startup_runs KIND REPEAT: start-up times, one a line. A cold run gets a
# cache folder of its own; the warm runs share one filled beforehand.
startup_runs() {
  local kind=$1 n=$2 i
  mkdir -p "$work/start.save"
  # Two runs fill it: Mesa writes its cache behind the first run's back, and
  # that run may end before every entry is written.
  if [ "$kind" = warm ]; then
    for i in 1 2; do MESA_SHADER_CACHE_DIR="$work/start.warm" run 1 "$work/start.save" >/dev/null; done
  fi
  for i in $(seq "$n"); do
    local cache="$work/start.warm"
    [ "$kind" = cold ] && cache="$work/start.cold.$i"
    field "$(MESA_SHADER_CACHE_DIR="$cache" run 1 "$work/start.save")" first
  done
}

# room_runs ROOM: writes $work/ROOM.cold and ROOM.warm, a frame time a line.
room_runs() {
  local r=$1 n=$2 i
  mkdir -p "$work/$r.save"
  for i in $(seq "$n"); do
    MESA_SHADER_CACHE_DIR="$work/$r.cold-cache.$i" run "$r" "$work/$r.save" | frame_ms >>"$work/$r.cold"
    rm -rf "$work/$r.cold-cache.$i"
  done
  for i in 1 2; do MESA_SHADER_CACHE_DIR="$work/$r.warm-cache" run "$r" "$work/$r.save" >/dev/null; done
  for i in $(seq "$n"); do
    MESA_SHADER_CACHE_DIR="$work/$r.warm-cache" run "$r" "$work/$r.save" | frame_ms >>"$work/$r.warm"
  done
  rm -rf "$work/$r.warm-cache"
}
export -f run frame_ms room_runs
export work sim

room_name() {
  local named=(intro profile_select delete_profile level_select settings about stats facts
    challenges demo_menu trailer_ending tutorial)
  if [ "$1" -le 11 ]; then echo "${named[$1]}"; else echo "level_$(($1 - 11))"; fi
}

start_n=${REPEAT:-5}
cold=$(startup_runs cold "$start_n" | median)
warm=$(startup_runs warm "$start_n" | median)
echo "Start-up to the first profile-select frame (median of $start_n): ${cold} ms with Mesa's shader" \
  "cache empty, ${warm} ms warm; target 500 ms."
# The draws of one cold start-up that took 8 ms or more: those where the GL
# built code for a state combination it had not drawn under before.
slow=$(MESA_SHADER_CACHE_DIR="$work/start.traced" POBBEL_DRAW_TRACE=8 "$sim" --size 1280x720 \
  --save-dir "$work/start.save" --room 1 --steps 1 --draw 2>&1 | grep '^draw-trace' || true)
echo "Draws of 8 ms or more in one cold start-up (the GL building code): $(grep -c . <<<"$slow")," \
  "$(awk '{ t += $2 } END { printf "%.0f", t }' <<<"$slow") ms in all."
echo

room_n=${REPEAT:-3}
printf '%s\n' $rooms | xargs -P "$jobs" -I{} bash -c "room_runs {} $room_n"
echo "First frame after entering each room (median of $room_n; target 50 ms):"
echo
echo "| Room | Name | Cache empty ms | Cache warm ms |"
echo "|---|---|---|---|"
over=0
for r in $rooms; do
  c=$(median <"$work/$r.cold")
  w=$(median <"$work/$r.warm")
  echo "| $r | $(room_name "$r") | $c | $w |"
  awk -v c="$c" 'BEGIN { exit !(c == "failed" || c > 50) }' && over=$((over + 1))
done
echo
echo "Rooms over 50 ms with the cache empty: $over. Load average at the end: $(cut -d' ' -f1 /proc/loadavg)."
