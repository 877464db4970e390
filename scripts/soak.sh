#!/usr/bin/env bash
# A soak: pobbel-sim under AddressSanitizer and UndefinedBehaviorSanitizer,
# driven through every room by random input (keys, pointer, touches, pads
# plugged and unplugged, window resizes down to 0 x 0). Any sanitizer report,
# crash or non-zero exit fails it; each room's resident memory is sampled
# while it runs, and a room whose memory keeps growing is reported.
#
#   scripts/soak.sh [--steps N] [--seed S] [--jobs J] [--rooms "1 2 ..."]
#
# N steps per room (default 1500), rooms 0 to 60 by default.
set -euo pipefail
cd "$(dirname "$0")/.."
steps=1500 seed=1 jobs=$(nproc) rooms=$(seq 0 60)
while [ $# -gt 0 ]; do
  case $1 in
    --steps) steps=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --rooms) rooms=$2; shift 2 ;;
    *) echo "usage: scripts/soak.sh [--steps N] [--seed S] [--jobs J] [--rooms LIST]" >&2; exit 2 ;;
  esac
done
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target pobbel-sim >/dev/null
sim=$(pwd)/build/asan/tools/pobbel-sim/pobbel-sim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One room's run: the random script, the run with its memory sampled, and a
# line "room ROOM steps STEPS rss FIRST..LAST MB status S" (the peaks of the
# run's two halves).
soak_room() {
  local room=$1 dir=$work/room_$1
  mkdir -p "$dir/save"
  awk -v steps="$steps" -v seed="$((seed * 1000 + room))" '
    BEGIN {
      srand(seed)
      keys[0] = 37; keys[1] = 38; keys[2] = 39; keys[3] = 40; keys[4] = 13; keys[5] = 27
      keys[6] = 80; keys[7] = 8; keys[8] = 32; keys[9] = 65; keys[10] = 87
      pad = 0
      for (s = 0; s < steps; s++) {
        if (rand() < 0.35) {
          r = rand()
          if (r < 0.45) {
            k = keys[int(rand() * 11)]
            print s, (rand() < 0.6 ? "key_down" : "key_up"), k
          } else if (r < 0.6) {
            print s, "mouse_move", int(rand() * 1400) - 60, int(rand() * 800) - 40
            if (rand() < 0.3) print s, (rand() < 0.5 ? "mouse_down" : "mouse_up"), "left"
          } else if (r < 0.72) {
            t = int(rand() * 4)
            ev = rand(); kind = ev < 0.4 ? "touch_down" : ev < 0.7 ? "touch_move" : "touch_up"
            if (kind == "touch_up") print s, kind, t
            else print s, kind, t, int(rand() * 1280), int(rand() * 720)
          } else if (r < 0.8) {
            if (!pad) { print s, "pad_connect", 0, "\"Soak Pad\"", 15, 6; pad = 1 }
            else if (rand() < 0.2) { print s, "pad_disconnect", 0; pad = 0 }
          } else if (r < 0.92) {
            if (pad) {
              if (rand() < 0.5) print s, "pad_axis", 0, int(rand() * 4), rand() * 2 - 1
              else print s, "pad_button", 0, int(rand() * 15), (rand() < 0.5 ? 1 : 0)
            }
          } else if (r < 0.97) {
            sizes[0] = "1280 720"; sizes[1] = "1024 768"; sizes[2] = "1680 720"
            sizes[3] = "0 0"; sizes[4] = "1 1"; sizes[5] = "3840 2160"
            print s, "resize", sizes[int(rand() * 6)]
          }
        }
      }
    }' >"$dir/input.txt"
  local status=0
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0:quarantine_size_mb=16 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    "$sim" --save-dir "$dir/save" --seed "$seed" --room "$room" --steps "$steps" \
    --input "$dir/input.txt" >"$dir/out" 2>"$dir/err" &
  local pid=$!
  : >"$dir/rss"
  while kill -0 "$pid" 2>/dev/null; do
    awk '/^VmRSS:/ {print int($2 / 1024)}' "/proc/$pid/status" >>"$dir/rss" 2>/dev/null || true
    sleep 0.1
  done
  wait "$pid" || status=$?
  # The peak of the run's first half against that of its second: start-up
  # fills the first, so only growth shows in the second. A run over in a
  # couple of seconds is mostly start-up and gives no verdict (both halves
  # read as its peak).
  local first last
  read -r first last < <(awk '{ v[NR] = $1 } END {
      h = int(NR / 2); a = 0; b = 0
      for (i = 1; i <= NR; i++) { if (i <= h) { if (v[i] > a) a = v[i] } else if (v[i] > b) b = v[i] }
      if (NR < 20) { if (a > b) b = a; a = b }
      print a, b }' "$dir/rss")
  if grep -q -E "runtime error|ERROR: (Address|Leak)Sanitizer" "$dir/err"; then status=99; fi
  echo "room $room steps $steps rss ${first:-?}..${last:-?} MB status $status"
  if [ "$status" -ne 0 ]; then
    echo "--- room $room: input $dir/input.txt"
    grep -E -A20 "runtime error|Sanitizer" "$dir/err" | head -40 || tail -20 "$dir/err"
    cp "$dir/input.txt" "build/soak-room-$room-input.txt" 2>/dev/null || true
  fi
  return 0
}
export -f soak_room
export work steps seed sim

start=$SECONDS
printf '%s\n' $rooms | xargs -P "$jobs" -I{} bash -c 'soak_room {}' | tee "$work/report"
failed=$(grep -c 'status [1-9]' "$work/report" || true)
grown=$(awk '{ split($6, m, /\.\./); if (m[2] + 0 > m[1] * 1.2 + 32) print }' "$work/report")
total=$(awk '{ s += $4 } END { print s + 0 }' "$work/report")
echo "soak: $(wc -l <"$work/report") rooms, $total steps, $failed failed, $((SECONDS - start)) s"
if [ -n "$grown" ]; then
  echo "soak: memory kept growing in:"; echo "$grown"
fi
[ "$failed" -eq 0 ] && [ -z "$grown" ]
